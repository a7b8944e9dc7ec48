/*
 * Builds a small scene in which three objects are called Text and one name holds a slash, then
 * checks the path made for an object and what a lookup by name or path finds. A table pairs each
 * text with the object expected, null meaning that nothing may be found.
 */
#include "platform/ObjectPath.h"
#include "tests/platform/WorldFixture.h"

namespace {

class ObjectPathTest : public WorldTest {
protected:
    eng::GameObject* make(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = world.createObject(name);
        if (parent) {
            o->setParent(parent);
        }
        return o;
    }
};

TEST_F(ObjectPathTest, PathsTellApartObjectsThatShareAName) {
    eng::GameObject* pause = make("pauseDialogue");
    eng::GameObject* pauseText = make("Text", pause);
    eng::GameObject* success = make("successDialogue");
    eng::GameObject* panel = make("successDialoguePanel", success);
    // Its path has three parts, while its bare name is shared with the two other Text objects.
    eng::GameObject* successText = make("Text", panel);
    eng::GameObject* hidden = make("timeUpDialogue");
    make("Text", hidden);
    // Hides the parent only: the Text below is not switched off itself, yet its full path must
    // find nothing.
    hidden->setActive(false);
    eng::GameObject* slashed = make("odd/name");
    eng::GameObject* inSlashed = make("x", slashed);
    world.flushCreation();

    EXPECT_EQ(eng::objectPath(*successText), "successDialogue/successDialoguePanel/Text");
    EXPECT_EQ(eng::objectPath(*pause), "pauseDialogue");

    struct Case {
        const char* text;
        eng::GameObject* found;
    };
    const Case cases[] = {
        {"Text", pauseText}, // a plain name: the first shown one
        {"successDialogue/successDialoguePanel/Text", successText},
        {"pauseDialogue/Text", pauseText},
        {"successDialoguePanel/Text", nullptr}, // a path starts at the scene root
        {"timeUpDialogue/Text", nullptr},       // hidden
        {"successDialogue//Text", nullptr},
        {"/pauseDialogue", nullptr},
        {"odd/name", slashed}, // a name holding a '/' is still found by its name
        {"odd/name/x", inSlashed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::findByNameOrPath(world, c.text), c.found) << c.text;
    }
}

} // namespace
