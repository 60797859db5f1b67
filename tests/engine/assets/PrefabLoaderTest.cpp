/*
 * Checks how JSON prefabs and scenes become live objects, and how long their parsed templates are
 * kept. Each test writes its own content below the harness's data folder, loads it by address,
 * then looks at the objects, the reference counts and the log. A component type has to be
 * registered before content can use it, so the fixture registers the common ones before the test
 * body runs. Some tests clear the log between steps so that only the newest lines count.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoSingleton.h"
#include "engine/core/Scene.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/reflect/Reflect.h"
#include "support/GameHarness.h"

using namespace engine;
using poptown::test::GameHarness;

namespace {
enum class Op { PLUS, SUBSTRACT, MULTIPLY };
// Lets content name the enumerators, as "MULTIPLY" does in kGatePair.
POPTOWN_ENUM(Op, PLUS, SUBSTRACT, MULTIPLY)

class Label : public Behaviour {
public:
    std::string text;
    // The default differs from the 64, 12 and 7 used in the content below, so a size that was not
    // read shows up.
    int fontSize = 10;
    POPTOWN_COMPONENT(Label, Behaviour, text, fontSize)
};

// Has a field for each kind of value these tests load: number, enum, list, colour, vector, and
// references to components and to a whole object.
class Gate : public Behaviour {
public:
    float speed = 1;
    Op countType = Op::PLUS;
    std::vector<int> values;
    Color tint;
    glm::vec3 offset{0};
    Ref<Label> label;
    Ref<Gate> bro;
    Ref<GameObject> holder;
    // Not in the reflected list below, so content cannot set it; only Awake does.
    std::string seenInAwake;
    // Copies the label's text at Awake time, so a test can tell whether references were already
    // connected by then.
    void Awake() override { seenInAwake = label ? label->text : "<none>"; }
    POPTOWN_COMPONENT(Gate, Behaviour, speed, countType, values, tint, offset, label, bro, holder)
};

// Adds nothing to MonoSingleton; the scene test uses it to see which of two instances survives.
class Registry : public MonoSingleton<Registry> {
public:
    POPTOWN_COMPONENT(Registry, MonoSingleton<Registry>)
};

class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        root = h.dataDir() / "content";
        std::filesystem::create_directories(root);
        // This is the only folder searched, so an address can only find what the test wrote.
        Application::SetContentRoots({root});
        ComponentRegistry::Register<Label>();
        ComponentRegistry::Register<Gate>();
        ComponentRegistry::Register<Registry>();
    }
    // The roots are static state and would otherwise go on naming this test's folder after it
    // ends.
    void TearDown() override { Application::SetContentRoots({}); }
    // Makes the parent folders first, because an ofstream cannot create them and would fail
    // silently. An existing file is replaced, which is how tests change content in place. The
    // temporary stream closes at the end of its statement, so the text is in the file before the
    // caller goes on.
    void Write(const std::string& address, const std::string& text) {
        auto p = root / address;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    GameHarness h;
    std::filesystem::path root;
};

const char* kLabel = R"({"name": "Label", "components": [{"type": "Label", "text": "x1", "fontSize": 64}]})";
// The two gates refer to each other, so one reference points at an object that comes later in the
// file. "@DoorL/Label" reaches into the nested prefab, and "@." is the prefab's own root.
const char* kGatePair = R"({
  "name": "Pair", "tag": "Plane", "position": [1, 2, 3],
  "children": [
    {"name": "DoorL", "position": [-2.5, 0, 5],
     "components": [{"type": "Gate", "speed": 2.5, "countType": "MULTIPLY", "values": [1, 2, 3], "tint": "#2ec4b6",
                     "offset": [0, 1, 0], "label": "@DoorL/Label", "bro": "@DoorR", "holder": "@."}],
     "children": [{"prefab": "Assets/Label.prefab", "overrides": {"Label": {"text": "+200g"}}}]},
    {"name": "DoorR", "position": [2.5, 0, 5], "components": [{"type": "Gate", "bro": "@DoorL"}]}
  ]})";
} // namespace

TEST_F(Assets, PrefabFieldsReferencesAndNestedOverrides) {
    Write("Assets/Label.prefab", kLabel);
    Write("Assets/Pair.prefab", kGatePair);
    GameObject* pair = AssetDatabase::Instantiate("Assets/Pair.prefab");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->tag(), "Plane");
    EXPECT_EQ(pair->transform()->position(), glm::vec3(1, 2, 3));
    auto* left = pair->transform()->Find("DoorL")->gameObject()->GetComponent<Gate>();
    auto* right = pair->transform()->Find("DoorR")->gameObject()->GetComponent<Gate>();
    ASSERT_TRUE(left && right);
    EXPECT_FLOAT_EQ(left->speed, 2.5f);
    EXPECT_EQ(left->countType, Op::MULTIPLY);
    EXPECT_EQ(left->values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(left->tint.ToHex(), "#2ec4b6");
    EXPECT_EQ(left->offset, glm::vec3(0, 1, 0));
    EXPECT_EQ(left->bro.get(), right);
    EXPECT_EQ(right->bro.get(), left);
    EXPECT_EQ(left->holder.get(), pair);
    ASSERT_TRUE(left->label);
    EXPECT_EQ(left->label->text, "+200g"); // the override beats the nested prefab's value
    // The override names only text, so the size still comes from the nested file.
    EXPECT_EQ(left->label->fontSize, 64);
    EXPECT_EQ(left->seenInAwake, "+200g"); // Awake runs after fields and references are set
    // Positions in the file are local: the parent at (1, 2, 3) plus the door at (-2.5, 0, 5) gives
    // (-1.5, 2, 8).
    EXPECT_EQ(left->transform()->position(), glm::vec3(1 - 2.5f, 2, 8));
    EXPECT_TRUE(h.log().Lines().empty());

    // Each live instance holds its template once, so the count goes 1, 2 and back to 0 as the pair
    // are released.
    EXPECT_EQ(AssetDatabase::RefCount<Prefab>("Assets/Pair.prefab"), 1);
    GameObject* second = AssetDatabase::Instantiate("Assets\\Pair.prefab"); // back-slashes name the same asset
    EXPECT_EQ(AssetDatabase::RefCount<Prefab>("Assets/Pair.prefab"), 2);
    AssetDatabase::ReleaseInstance(pair);
    AssetDatabase::ReleaseInstance(second);
    EXPECT_EQ(AssetDatabase::RefCount<Prefab>("Assets/Pair.prefab"), 0);
    // Held covers every asset, so the nested Label.prefab must have been given back along with the
    // outer one.
    EXPECT_TRUE(AssetDatabase::Held().empty());
}

TEST_F(Assets, BadContentGivesOneLineEachAndTheRestStillLoads) {
    // Five faults over three children: an unknown type, a misspelt field, a reference to nothing,
    // a text where a number belongs, and a nested prefab that does not exist.
    Write("Assets/Bad.prefab", R"({"name": "Root", "children": [
        {"name": "A", "components": [{"type": "NoSuchType"}, {"type": "Label", "txet": "x", "fontSize": 12}]},
        {"name": "B", "components": [{"type": "Gate", "label": "@Missing/Label", "speed": "fast"}]},
        {"name": "C", "children": [{"prefab": "Assets/Nowhere.prefab"}]}
    ]})");
    GameObject* go = AssetDatabase::Instantiate("Assets/Bad.prefab");
    ASSERT_NE(go, nullptr);
    const auto& lines = h.log().Lines();
    std::vector<std::string> texts;
    for (auto& l : lines) texts.push_back(l.text);
    EXPECT_TRUE(h.log().Contains("Assets/Bad.prefab: Root/A: unknown component type NoSuchType"));
    EXPECT_TRUE(h.log().Contains("Assets/Bad.prefab: Root/A: unknown field Label.txet"));
    EXPECT_TRUE(h.log().Contains("Assets/Bad.prefab: Root/B: Gate.speed: expected a number"));
    EXPECT_TRUE(h.log().Contains("Assets/Bad.prefab: Root/B: broken reference @Missing/Label: no object at that path"));
    EXPECT_TRUE(h.log().ContainsSubstring("Root/C: missing prefab Assets/Nowhere.prefab"));
    // The good parts are there.
    EXPECT_EQ(go->transform()->Find("A")->gameObject()->GetComponent<Label>()->fontSize, 12);
    // A bad value costs only its field; the component is still added.
    EXPECT_NE(go->transform()->Find("B")->gameObject()->GetComponent<Gate>(), nullptr);

    h.log().Clear();
    // Unlike a fault inside a prefab, a missing or unreadable file leaves nothing to build, so the
    // result is null.
    EXPECT_EQ(AssetDatabase::Instantiate("Assets/Absent.prefab"), nullptr);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "AssetDatabase: missing address: Assets/Absent.prefab"));
    Write("Assets/Broken.prefab", "{ not json");
    EXPECT_EQ(AssetDatabase::Instantiate("Assets/Broken.prefab"), nullptr);
    EXPECT_TRUE(h.log().Contains("Assets/Broken.prefab: not a JSON object"));
    // Nobody may read outside the content roots.
    EXPECT_TRUE(AssetDatabase::Resolve("../secret").empty());
}

TEST_F(Assets, SceneLoadReplacesScenesButThePersistentOneOverSeveralFrames) {
    // Both scenes contain a Registry, so loading the second brings in a duplicate while the first
    // is still alive.
    Write("Assets/Scenes/One.scene", R"({"objects": [{"name": "Reg", "components": [{"type": "Registry"}]},
                                                     {"name": "OnlyInOne"}]})");
    Write("Assets/Scenes/Two.scene", R"({"objects": [{"name": "Reg", "components": [{"type": "Registry"}]},
                                                     {"name": "Marker"},
                                                     {"name": "OnlyInTwo", "components": [{"type": "Gate", "holder": "@Marker"}]}]})");
    GameObject* keeper = GameObject::Create("keeper");
    // The keeper must outlive the load, while scratch, which is not marked, must go with the old
    // scene.
    Object::DontDestroyOnLoad(keeper);
    GameObject* scratch = GameObject::Create("scratch");
    // A Ref turns null when its object is destroyed; the raw pointer would dangle and could not be
    // asked.
    Ref<GameObject> scratchRef(scratch);

    auto op = SceneManager::LoadSceneAsync("Assets/Scenes/One");
    // The limit of ten frames makes a load that never finishes fail the check below instead of
    // hanging the test.
    int frames = 0;
    while (!op->isDone() && frames < 10) h.Frame(), ++frames;
    EXPECT_TRUE(op->isDone());
    EXPECT_GE(frames, 2); // not within the requesting frame
    EXPECT_FALSE(scratchRef);
    EXPECT_TRUE(keeper->IsAlive());
    ASSERT_NE(GameObject::Find("OnlyInOne"), nullptr);
    Ref<Registry> first = Registry::Instance;
    ASSERT_TRUE(first);
    // The registry marked itself persistent: a second one in the next scene destroys itself.
    op = SceneManager::LoadSceneAsync("Assets/Scenes/Two");
    while (!op->isDone()) h.Frame();
    // One more frame gives the duplicate's destruction time to take effect before the scenes are
    // searched.
    h.Frame();
    EXPECT_EQ(GameObject::Find("OnlyInOne"), nullptr);
    GameObject* two = GameObject::Find("OnlyInTwo");
    ASSERT_NE(two, nullptr);
    // The newcomer must not have taken over Instance on its way in.
    EXPECT_EQ(Registry::Instance.get(), first.get());
    ASSERT_TRUE(two->GetComponent<Gate>()->holder);
    EXPECT_EQ(two->GetComponent<Gate>()->holder->name(), "Marker"); // scene references go by root name
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");
    int registries = 0;
    for (auto* s : SceneManager::loadedScenes())
        for (auto* r : s->GetRootGameObjects()) registries += r->GetComponent<Registry>() != nullptr;
    // Zero also means that the surviving registry is not among the roots of the loaded scenes.
    EXPECT_EQ(registries, 0); // the new scene's one destroyed itself
}

// A template is read and parsed once while it is used; the unused-asset unload drops it, so the
// next instance looks at the file again (and reads and parses it again only when it changed).
TEST_F(Assets, TemplatesStayParsedUntilTheUnusedAssetUnload) {
    Write("Assets/Label.prefab", kLabel);
    GameObject* a = AssetDatabase::Instantiate("Assets/Label.prefab");
    ASSERT_NE(a, nullptr);
    AssetDatabase::ReleaseInstance(a);
    EXPECT_EQ(AssetDatabase::RefCount<Prefab>("Assets/Label.prefab"), 0);
    EXPECT_TRUE(AssetDatabase::Held().empty()) << "an unreferenced template is not held";
    // The file changes while its template has no users but is still parsed, so the next instance
    // must not notice.
    Write("Assets/Label.prefab", R"({"name": "Changed", "components": []})");
    GameObject* b = AssetDatabase::Instantiate("Assets/Label.prefab");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "Label") << "the parsed template was kept";
    AssetDatabase::ReleaseInstance(b);
    AssetDatabase::UnloadUnusedAssets();
    GameObject* c = AssetDatabase::Instantiate("Assets/Label.prefab");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "Changed");
    AssetDatabase::ReleaseInstance(c);
    // Unchanged bytes after the unload: the parsed template is taken up again, not parsed anew.
    const Prefab* before = AssetDatabase::Load<Prefab>("Assets/Label.prefab");
    // The count is back at 0 before the unload, so the template is dropped as unused, yet the same
    // pointer must come back.
    AssetDatabase::Release<Prefab>("Assets/Label.prefab");
    AssetDatabase::UnloadUnusedAssets();
    EXPECT_EQ(AssetDatabase::Load<Prefab>("Assets/Label.prefab"), before);
    AssetDatabase::Release<Prefab>("Assets/Label.prefab");
    // Two loads were matched by the two releases above; this third one has nothing to give back
    // and must only warn.
    AssetDatabase::Release<Prefab>("Assets/Label.prefab");
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "AssetDatabase: release of an asset not held: Assets/Label.prefab"));
}

// An instance gone without its release (with its scene) leaves its record until the unload; an object
// built later at the same address is no instance, and the gone one's hold on its template is given back.
TEST_F(Assets, AnObjectAtAGoneInstancesAddressIsNoInstance) {
    Write("Assets/Label.prefab", kLabel);
    GameObject* gone = AssetDatabase::Instantiate("Assets/Label.prefab");
    ASSERT_NE(gone, nullptr);
    // Only the address is kept, for comparing; the destroyed object is not read through it.
    const void* at = gone;
    Object::DestroyImmediate(gone);
    GameObject* reused = nullptr;
    // The objects made here stay alive, so each has its own address. Whether one lands on the old
    // address is up to the allocator, which is why the test may be skipped.
    for (int i = 0; i < 256 && !reused; ++i) {
        GameObject* g = GameObject::Create("Other");
        if (static_cast<const void*>(g) == at) reused = g;
    }
    if (!reused) GTEST_SKIP() << "no new object was given the gone one's address";
    // The address alone would match the old record, so the lookup has to notice that the recorded
    // object is gone.
    EXPECT_FALSE(AssetDatabase::IsInstance(reused));
    // DestroyImmediate bypassed ReleaseInstance, so the count would stay at 1 if the stale record
    // were not cleared.
    EXPECT_EQ(AssetDatabase::RefCount<Prefab>("Assets/Label.prefab"), 0);
    AssetDatabase::ReleaseInstance(reused);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "AssetDatabase: release of an object that is no prefab instance: Other"));
}

namespace {
// Left out of the fixture's registrations so that one test can meet it first as an unknown type
// and later as a known one.
class Late : public Behaviour {
public:
    int level = 0;
    POPTOWN_COMPONENT(Late, Behaviour, level)
};
} // namespace

// Templates are decoded once and copied into each instance: what an instance changes stays its own,
// a template that reports bad content reports it at every instance, a nested template changed on disk
// is read anew without the outer one, and a type registered later is found by later instances.
TEST_F(Assets, DecodedTemplatesGiveEachInstanceTheSameFreshStart) {
    Write("Assets/Label.prefab", kLabel);
    Write("Assets/Pair.prefab", kGatePair);
    GameObject* first = AssetDatabase::Instantiate("Assets/Pair.prefab");
    ASSERT_NE(first, nullptr);
    auto gate = [](GameObject* pair) { return pair->transform()->Find("DoorL")->gameObject()->GetComponent<Gate>(); };
    // Both changes touch only the first instance; if instances shared data with the template, the
    // second would show them.
    gate(first)->values.push_back(4);
    gate(first)->label->text = "changed";
    GameObject* second = AssetDatabase::Instantiate("Assets/Pair.prefab");
    EXPECT_EQ(gate(second)->values, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(gate(second)->label);
    EXPECT_EQ(gate(second)->label->text, "+200g");
    // References are connected anew in each instance: the second pair's door must point at its own
    // partner, not at the first pair's.
    EXPECT_EQ(gate(second)->bro.get(), second->transform()->Find("DoorR")->gameObject()->GetComponent<Gate>());
    AssetDatabase::ReleaseInstance(first);
    AssetDatabase::ReleaseInstance(second);

    AssetDatabase::UnloadUnusedAssets();
    // Only the nested file changes; Pair.prefab stays as it was. The new size 7 must come through
    // while the outer override still decides the text.
    Write("Assets/Label.prefab", R"({"name": "Label", "components": [{"type": "Label", "text": "x2", "fontSize": 7}]})");
    GameObject* third = AssetDatabase::Instantiate("Assets/Pair.prefab");
    ASSERT_TRUE(gate(third)->label);
    EXPECT_EQ(gate(third)->label->fontSize, 7) << "the nested template was read again";
    EXPECT_EQ(gate(third)->label->text, "+200g");
    AssetDatabase::ReleaseInstance(third);
    EXPECT_TRUE(h.log().Lines().empty());

    Write("Assets/Bad.prefab", R"({"name": "Root", "components": [{"type": "Late", "level": 3},
        {"type": "Gate", "speed": "fast", "label": "@Nowhere", "offset": [1, 2], "values": [1, "x"]}]})");
    // The order is checked too. Gate's field messages come in alphabetical order, not the file's,
    // and the broken reference comes last although label stands before offset in the file.
    const std::vector<std::string> bad = {
        "Assets/Bad.prefab: Root: unknown component type Late",
        "Assets/Bad.prefab: Root: Gate.offset: expected 3 numbers",
        "Assets/Bad.prefab: Root: Gate.speed: expected a number",
        "Assets/Bad.prefab: Root: Gate.values: item 1: expected a whole number",
        "Assets/Bad.prefab: Root: broken reference @Nowhere: no object at that path",
    };
    // The second round runs without an unload in between, so it checks that a template used before
    // repeats its complaints in full.
    for (int round = 0; round < 2; ++round) {
        h.log().Clear();
        GameObject* go = AssetDatabase::Instantiate("Assets/Bad.prefab");
        ASSERT_NE(go, nullptr);
        std::vector<std::string> texts;
        for (auto& l : h.log().Lines()) texts.push_back(l.text);
        EXPECT_EQ(texts, bad) << "round " << round;
        AssetDatabase::ReleaseInstance(go);
    }
    // There is no unload or rewrite before the next instance, so the template that reported the
    // type as unknown must now find it.
    ComponentRegistry::Register<Late>();
    h.log().Clear();
    GameObject* go = AssetDatabase::Instantiate("Assets/Bad.prefab");
    ASSERT_NE(go->GetComponent<Late>(), nullptr);
    EXPECT_EQ(go->GetComponent<Late>()->level, 3);
    EXPECT_FALSE(h.log().ContainsSubstring("unknown component type"));
    AssetDatabase::ReleaseInstance(go);
}

// Files found once are not looked up again while no change is noticed below the content folders; a
// change on disk is still seen by the first load after the next unused-asset unload, whichever way
// the file changed and whichever folder it changed in.
TEST_F(Assets, AFileChangedOnDiskIsSeenAfterTheNextUnload) {
    const auto first = h.dataDir() / "first"; // searched before `root`, as the build's content is
    std::filesystem::create_directories(first);
    // Folders are searched in this order, so a file in first hides one at the same address in
    // root.
    Application::SetContentRoots({first, root});
    auto write = [](const std::filesystem::path& p, const std::string& name) {
        std::filesystem::create_directories(p.parent_path());
        // The pieces join into a minimal prefab: the name Edited gives {"name": "Edited"}.
        std::ofstream(p) << R"({"name": ")" + name + R"("})";
    };
    struct Case {
        const char* how;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. For the same reason the writer is handed in as an argument.
        void (*change)(const std::filesystem::path& file, const std::filesystem::path& shadow,
                       void (*write)(const std::filesystem::path&, const std::string&));
        const char* expected; // the new instance's name; null: no instance
    };
    const Case cases[] = {
        {"rewritten in place", [](auto& file, auto&, auto write) { write(file, "Edited"); }, "Edited"},
        {"replaced by a renamed file",
         [](auto& file, auto&, auto write) {
             // The text goes to a neighbouring file that is then renamed over the old one, so the
             // old file itself is never written to.
             write(file.string() + ".new", "Renamed");
             std::filesystem::rename(file.string() + ".new", file);
         },
         "Renamed"},
        {"made in an earlier content folder, in new folders",
         [](auto&, auto& shadow, auto write) { write(shadow, "Shadow"); }, "Shadow"},
        {"removed", [](auto& file, auto&, auto) { std::filesystem::remove(file); }, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each case has its own folder, so a file left in first by one case cannot hide the next
        // case's prefab.
        const std::string address = "Assets/Case" + std::to_string(i) + "/Thing.prefab";
        write(root / address, "Original");
        for (int round = 0; round < 2; ++round) { // the second round finds the file remembered
            GameObject* go = AssetDatabase::Instantiate(address);
            ASSERT_NE(go, nullptr) << c.how;
            EXPECT_EQ(go->name(), "Original") << c.how;
            AssetDatabase::ReleaseInstance(go);
            AssetDatabase::UnloadUnusedAssets();
        }
        c.change(root / address, first / address, write);
        // Without this unload the parsed template would still be used and the change would go
        // unseen.
        AssetDatabase::UnloadUnusedAssets();
        h.log().Clear();
        GameObject* go = AssetDatabase::Instantiate(address);
        if (!c.expected) {
            EXPECT_EQ(go, nullptr) << c.how;
            EXPECT_TRUE(h.log().Contains(LogLevel::Error, "AssetDatabase: missing address: " + address)) << c.how;
            // There is no instance to compare or release in the removed case.
            continue;
        }
        ASSERT_NE(go, nullptr) << c.how;
        EXPECT_EQ(go->name(), c.expected) << c.how;
        AssetDatabase::ReleaseInstance(go);
    }
}
