#include "game/tables/CsvManager.h"

void CsvManager::PreloadAssets() { PreloadedCSVs = 0; }
void CsvManager::Release() {}
