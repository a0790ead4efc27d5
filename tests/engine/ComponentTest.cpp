/*
 * Checks in which order EngineGameComponent initialises, updates, draws and finalises what was
 * added to it, and what it logs meanwhile. Probe components write every call into a journal owned
 * by the test, while LogCapture collects the log lines. Components are handed over by address, so
 * each test declares the journal first, then the probes, then the engine, and destruction runs in
 * the reverse order. The journal is cleared after the additions to keep their init entries out of
 * the comparison.
 */
#include "engine/EngineGameComponent.h"
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav
{

namespace
{
/// Records what the container does to it.
class Probe : public DrawableGameComponent
{
public:
    Probe(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}
    void Initialize(DerEngine*) override { m_journal.push_back("init " + m_name); }
    void Finalize(DerEngine*) override { m_journal.push_back("fini " + m_name); }
    void Update(const GameTime&) override { m_journal.push_back("update " + m_name); }
    void Draw(const GameTime&) override { m_journal.push_back("draw " + m_name); }
    // The pointer leads into m_name and is good only while the probe lives.
    const char* GetName() override { return m_name.c_str(); }

private:
    std::string m_name;
    // A reference, so that several probes share one journal and their calls appear in a single
    // sequence.
    std::vector<std::string>& m_journal;
};
} // namespace

// The second argument of AddComponent orders updates, the third orders drawing. Drawing therefore
// runs d (1), b (5), c (69), a (100), while a and b tie at 10 for updates and keep the order in
// which they were added.
TEST(EngineGameComponent, EqualKeysKeepTheOrderOfAddition)
{
    std::vector<std::string> journal;
    Probe a("a", journal), b("b", journal), c("c", journal), d("d", journal);
    EngineGameComponent engine;
    LogCapture log;
    // Added first with a middling key, so the expected walks can only come from the keys, while
    // the log shows initialisation following the order of addition.
    engine.AddComponent(&c, 69, 69);
    engine.AddComponent(&a, 10, 100);
    engine.AddComponent(&b, 10, 5);
    engine.AddComponent(&d, 0x80000000u, 1); // compares as unsigned: last in the update walk
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "INFO:    Initializing GameComponent 'c'",
                               "INFO:    Initializing GameComponent 'a'",
                               "INFO:    Initializing GameComponent 'b'",
                               "INFO:    Initializing GameComponent 'd'",
                           }));
    journal.clear();
    engine.UpdateComponents(GameTime());
    engine.DrawComponents(GameTime());
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b", "update c", "update d", "draw d", "draw b",
                                                 "draw c", "draw a"}));
}

TEST(EngineGameComponent, DisabledComponentsKeepTheirPlace)
{
    std::vector<std::string> journal;
    Probe a("a", journal), b("b", journal);
    EngineGameComponent engine;
    engine.AddComponent(&a, 3, 3);
    engine.AddComponent(&b, 3, 3);
    // The flag is looked at during the walks and skips both update and draw. The entry stays where
    // it was, so once enabled again a still comes before b, its equal in key.
    a.m_enabled = false;
    journal.clear();
    engine.UpdateComponents(GameTime());
    engine.DrawComponents(GameTime());
    EXPECT_EQ(journal, (std::vector<std::string>{"update b", "draw b"}));
    a.m_enabled = true;
    journal.clear();
    engine.UpdateComponents(GameTime());
    EXPECT_EQ(journal, (std::vector<std::string>{"update a", "update b"}));
}

TEST(EngineGameComponent, RemoveFinalisesOnlyWhatItHolds)
{
    std::vector<std::string> journal;
    Probe a("a", journal), stranger("stranger", journal);
    EngineGameComponent engine;
    engine.AddComponent(&a, 4);
    journal.clear();
    LogCapture log;
    // Removing a component that was never added is silently ignored: no log line and no Finalize
    // call.
    engine.RemoveComponent(&stranger);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(journal.empty());
    engine.RemoveComponent(&a);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"INFO:    Finalizing GameComponent 'a'"});
    EXPECT_EQ(journal, std::vector<std::string>{"fini a"});
    // The container is a component in its own update map, so the size is 1, not 0, when nothing
    // else is left.
    EXPECT_EQ(engine.UpdateMap().size(), 1u); // only the container's own entry
}

TEST(EngineGameComponent, RemoveAllFinalisesInKeyOrderStartingWithItself)
{
    std::vector<std::string> journal;
    Probe a("a", journal), b("b", journal), c("c", journal);
    EngineGameComponent engine;
    engine.AddComponent(&c, 500, 500);
    engine.AddComponent(&a, 2);
    engine.AddComponent(&b, 2);
    journal.clear();
    LogCapture log;
    engine.RemoveAllComponents();
    // The container comes first, then a and b, which share key 2, in order of addition, then c at
    // 500. It has no line in the journal below because only probes write there.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "INFO:    Finalizing GameComponent 'EngineGameComponent'",
                               "INFO:    Finalizing GameComponent 'a'",
                               "INFO:    Finalizing GameComponent 'b'",
                               "INFO:    Finalizing GameComponent 'c'",
                           }));
    EXPECT_EQ(journal, (std::vector<std::string>{"fini a", "fini b", "fini c"}));
    // Unlike a single removal, this also drops the container's own entry.
    EXPECT_TRUE(engine.UpdateMap().empty());
    EXPECT_TRUE(engine.DrawMap().empty());
}

} // namespace tav
