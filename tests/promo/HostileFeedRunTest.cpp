/*
 * Starts the game as a separate headless run against a loopback server and judges it by its exit
 * code, the state it dumps as JSON and the files it leaves. A table row picks the path that both
 * feed settings point at; the answer comes from the shared hostile routes or from the fixed map of
 * bodies, and a path in neither gets a 404. The dump is read first, for scene, cash and log, then
 * the run's folder is walked in both directions: nothing unexpected present, nothing expected
 * absent.
 */
#include "tests/app/HeadlessRunFixture.h"
#include "tests/platform/web/LoopbackServer.h"

#include <map>
#include <set>

namespace {

// The whole game, headless, with both feed addresses pointing at a hostile answer: it keeps
// running to its last frame and quits normally, writes nothing outside its data folder and no
// file there but its own and allowed pictures, and grants the first start's cash as always.
struct HostileRun {
    const char* name;
    const char* path;               // both feeds' path on the server
    // Required as well as allowed: the end of the test also fails if one of these is absent.
    std::set<std::string> pictures; // pictures that may be stored
};

void PrintTo(const HostileRun& row, std::ostream* out) {
    *out << row.name;
}

std::string game(const std::string& image, const std::string& filename, const std::string& link) {
    return nlohmann::json{{"image", image}, {"filename", filename}, {"link", link}}.dump();
}
// One address serves both feeds, so the same entries go into the strip's list and the panels'
// list. The caller joins several entries with commas.
std::string feed(const std::string& entries) {
    return "{\"buttons\": [" + entries + "], \"interstitial\": [" + entries + "]}";
}

std::string bundledPicture() {
    // Binary mode keeps the PNG's bytes unchanged on platforms that translate line ends. If the
    // file cannot be opened the result is an empty string, and the run that expects a stored x.jpg
    // then fails.
    std::ifstream in(fs::path(KOLVARAN_SOURCE_DIR) / "assets/feed/pictures/skycourier.png",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::map<std::string, std::string>& answers() {
    // Built once, at the first call, which may come from a server thread; C++ makes that
    // initialization thread-safe, and later lookups only read. In /names.json the first three
    // entries share a good picture, so their names decide what is stored: "../x.jpg" comes down to
    // x.jpg, while the store's own name and the name with a NUL leave no picture. The length 7
    // keeps the characters after that NUL.
    static const std::map<std::string, std::string> all = {
        {"/malformed.json", "{\"buttons\": [{\"image\": "},
        {"/deep.json",
         "{\"buttons\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"/types.json", R"({"buttons": [{"image": 1, "filename": [], "link": {}}]})"},
        {"/names.json", feed(game("/pic.png", "../x.jpg", "https://s.example/1") + "," +
                             game("/pic.png", "/progress.db", "https://s.example/2") + "," +
                             game("/pic.png", std::string("/a\0.jpg", 7), "-a") + "," +
                             game("/text.txt", "/y.jpg", "https://s.example/3"))},
        {"/links.json", feed(game("file:///etc/passwd", "/p.jpg", "javascript:alert(1)") + "," +
                             game("ftp://127.0.0.1/p.png", "/q.jpg", "smb://host/x"))},
        {"/text.txt", "this is not a picture"},
        {"/pic.png", bundledPicture()},
    };
    return all;
}

const HostileRun kRuns[] = {
    {"MalformedJson", "/malformed.json", {}},
    {"Nested100000Deep", "/deep.json", {}},
    {"WrongMemberTypes", "/types.json", {}},
    {"HostileFileNames", "/names.json", {"x.jpg"}},
    {"HostileAddresses", "/links.json", {}},
    {"FeedOf50MB", "/huge", {}},
    {"Status404", "/missing", {}},
    {"Status500", "/broken", {}},
    {"RedirectToFile", "/to-file", {}},
    {"RedirectToFtp", "/to-ftp", {}},
};

class HostileFeedRun : public HeadlessRun, public ::testing::WithParamInterface<HostileRun> {};

TEST_P(HostileFeedRun, TheGameRunsToItsLastFrameAndKeepsToItsDataFolder) {
    LoopbackServer server([](httplib::Server& s, const std::atomic<bool>& stopping) {
        addHostileRoutes(s, stopping);
        // This pattern matches any path, and the server tries its handlers in order of
        // registration, so it has to come after the hostile routes or it would answer in their
        // place.
        s.Get(R"(/(.*))", [](const httplib::Request& q, httplib::Response& a) {
            const auto it = answers().find(q.path);
            if (it == answers().end()) {
                a.status = 404;
                return;
            }
            // Text, JSON and pictures go out under one generic type, so the header gives no hint
            // of what the body is.
            a.set_content(it->second, "application/octet-stream");
        });
    });
    const HostileRun& row = GetParam();
    const std::string address = server.url(row.path);
    // The frame count has to outlast the strip's loader, since the log check below needs a line
    // from its end. The dump goes beside the data folder, not into it, and is skipped by its full
    // path in the walk.
    const RunResult r =
        run("--frames 60000 --setting feedUrl=" + address + " --setting exitFeedUrl=" + address +
            " --dump-state " + (dir / "out.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
    const nlohmann::json dump = read(dir / "out.json");
    EXPECT_EQ(dump["scene"]["name"], "main");
    EXPECT_EQ(dump["prefs"]["CashPref"], 200);
    // The strip's loader met the answer and ended on it before the run did.
    bool ended = false;
    for (const auto& line : dump["log"]) {
        const std::string text = line.get<std::string>();
        // One such line is enough: a failed download, a message about the feed, or the link line
        // of an entry that was bound.
        ended = ended || text.starts_with("Downloading Failed with error") ||
                text.starts_with("promotion feed: ") || text.starts_with("Games Links");
    }
    EXPECT_TRUE(ended);

    // A directory other than data gets no exemption and has to pass the same two checks as a file.
    for (const auto& file : fs::recursive_directory_iterator(dir)) {
        const std::string name = file.path().filename().string();
        if (file.path() == dir / "out.json" || file.path() == dir / "data") {
            continue;
        }
        EXPECT_EQ(file.path().parent_path(), dir / "data") << file.path();
        // Prefixes, because the database, the log and the navigation mesh files come with varying
        // endings.
        const bool own = name.starts_with("progress.db") || name.starts_with("kolvaran.log") ||
                         name.starts_with("navmesh-");
        EXPECT_TRUE(own || row.pictures.contains(name)) << name.substr(0, 60);
    }
    for (const std::string& name : row.pictures) {
        EXPECT_TRUE(fs::exists(dir / "data" / name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(HostileFeeds, HostileFeedRun, ::testing::ValuesIn(kRuns),
                         [](const auto& run) { return std::string(run.param.name); });

} // namespace
