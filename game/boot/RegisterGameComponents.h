#pragma once

// Registers every game component type for content loading (explicit: static libraries drop
// self-registering files that nothing references).
void RegisterGameComponents();
