#include "engine/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log.h"
#include "tests/unit/prefs/temp_dir.h"

namespace {

using engine::PrefKind;
using engine::PrefsDatabase;

// A failed open is recorded as a non-fatal failure and null is still returned, so a test that must
// stop there asserts on the result itself.
std::unique_ptr<PrefsDatabase> OpenOrFail(const std::string& path) {
  std::string error;
  auto db = PrefsDatabase::Open(path, &error);
  EXPECT_TRUE(db) << error;
  return db;
}

// Reads the stored row straight from the file, bypassing the store.
std::string RawRow(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  // A separate connection sees only committed data, which is how the transaction test tells a
  // pending write from a committed one.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  // Joins the kind, SQLite's own storage type and the value, so an int entry of 100 comes back as
  // int|integer|100.
  sqlite3_prepare_v2(db, "SELECT kind || '|' || typeof(value) || '|' || value FROM prefs WHERE key=?",
                     -1, &st, nullptr);
  // The length -1 makes SQLite read the key up to its first nul byte, so a key with a nul inside
  // cannot be looked up here.
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  // The column text belongs to the statement, so it is copied into the string before the statement
  // is finalized.
  std::string row = sqlite3_step(st) == SQLITE_ROW
                        ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                        : "<none>";
  sqlite3_finalize(st);
  sqlite3_close(db);
  return row;
}

TEST(PrefsStore, TypedEntriesKindsAndReopen) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  {
    auto db = OpenOrFail(path);
    // The lowest int, written as a subtraction because 2147483648 does not fit in an int literal
    // and the minus sign is applied only afterwards.
    db->SetInt("level", -2147483647 - 1);
    db->SetFloat("volume", 0.1f);
    db->SetString("name", "Zoë 飞机");
    db->SetString("empty", "");
    db->SetInt("replaced", 5);
    // Overwriting with another kind replaces the kind as well as the value, so GetInt on this key
    // then gives its default.
    db->SetString("replaced", "now text");

    // Each kind reads only as itself; everything else gives the caller's default.
    EXPECT_EQ(db->GetInt("level", 7), -2147483647 - 1);
    EXPECT_EQ(db->GetFloat("level", 2.5f), 2.5f);
    EXPECT_EQ(db->GetString("level", "d"), "d");
    EXPECT_EQ(db->GetFloat("volume"), 0.1f);
    EXPECT_EQ(db->GetInt("volume", 3), 3);
    EXPECT_EQ(db->GetString("name"), "Zoë 飞机");
    EXPECT_EQ(db->GetInt("name", 4), 4);
    EXPECT_EQ(db->GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(db->GetInt("replaced", -1), -1);
    EXPECT_EQ(db->KindOf("replaced"), PrefKind::String);
    EXPECT_TRUE(db->HasKey("empty"));
    EXPECT_FALSE(db->HasKey("missing"));
  }
  EXPECT_EQ(RawRow(path, "level"), "int|integer|-2147483648");
  // 0.1f widened to a double is not exactly 0.1, so only the first 11 characters, the kind and the
  // storage type with their bars, are compared.
  EXPECT_EQ(RawRow(path, "volume").substr(0, 11), "float|real|");
  EXPECT_EQ(RawRow(path, "name"), "string|text|Zoë 飞机");

  auto db = OpenOrFail(path);
  EXPECT_EQ(db->GetInt("level"), -2147483647 - 1);
  EXPECT_EQ(db->GetFloat("volume"), 0.1f);
  EXPECT_EQ(db->GetString("name"), "Zoë 飞机");
  EXPECT_EQ(db->GetString("empty", "x"), "");
  EXPECT_EQ(db->GetString("replaced"), "now text");

  db->DeleteKey("name");
  // Deleting a key that does not exist is accepted without an error.
  db->DeleteKey("never-there");
  EXPECT_FALSE(db->HasKey("name"));
  EXPECT_TRUE(db->HasKey("level"));
  // Closing and opening again shows that the deletion reached the file and not just the entries
  // held in memory.
  db.reset();
  db = OpenOrFail(path);
  EXPECT_FALSE(db->HasKey("name"));
  db->DeleteAll();
  EXPECT_FALSE(db->HasKey("level"));
  db.reset();
  db = OpenOrFail(path);
  EXPECT_FALSE(db->HasKey("volume"));
}

TEST(PrefsStore, KeysAndValuesNeverChangeTheSql) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  // These strings hold quotes, whole statements, parameter markers and a nul byte. The explicit
  // length 10 counts the nul too (3 + 1 + 6); without it the string would end after its first
  // three characters.
  const std::vector<std::string> hostile = {
      "it's", "\"quoted\"", "x'); DROP TABLE prefs; --", "'; DELETE FROM prefs WHERE '1'='1",
      "?1 ?2 :a @b $c", std::string("nul\0inside", 10), "",
  };
  {
    auto db = OpenOrFail(path);
    db->SetInt("sentinel", 1);
    for (size_t i = 0; i < hostile.size(); ++i) {
      // Each string serves as a key and as the value of the key before it; the modulo makes the
      // last key take the first string.
      db->SetString(hostile[i], hostile[(i + 1) % hostile.size()]);
      // No such key is stored, so nothing may go. If the text were run as SQL, the OR 1=1 would
      // match every row, the sentinel included.
      db->DeleteKey(hostile[i] + " OR 1=1");
    }
  }
  auto db = OpenOrFail(path);
  EXPECT_EQ(db->GetInt("sentinel"), 1);
  for (size_t i = 0; i < hostile.size(); ++i)
    EXPECT_EQ(db->GetString(hostile[i], "missing"), hostile[(i + 1) % hostile.size()]) << i;
}

TEST(PrefsStore, SaveLeavesEverythingInTheDatabaseFile) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  auto db = OpenOrFail(path);
  for (int i = 0; i < 200; ++i) db->SetInt(std::string("k").append(std::to_string(i)), i);
  // The writes are still in SQLite's write-ahead log, so the database file alone is not yet
  // complete.
  EXPECT_GT(std::filesystem::file_size(path + "-wal"), 0u);
  ASSERT_TRUE(db->Save());
  EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
  // The database file alone now holds the data: copy it without its log and read the copy.
  std::filesystem::copy_file(path, dir / "copy.db");
  auto copy = OpenOrFail(dir / "copy.db");
  // The last key written, so the copy holds it only if the whole log was moved over.
  EXPECT_EQ(copy->GetInt("k199", -1), 199);
}

TEST(PrefsStore, WriteJustBeforeSigkillSurvives) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  // The child sends one byte through this pipe once both writes have returned, so the parent
  // cannot kill it too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    std::string error;
    auto db = PrefsDatabase::Open(path, &error);
    // Leaves the forked child at once, without running the exit handlers or the remaining tests it
    // inherited from the parent.
    if (!db) _exit(3);
    db->SetString("TotalCoin", "123456789");
    db->SetInt("player_level", 42);
    (void)!write(ready[1], "w", 1);
    for (;;) pause();  // killed here, with no chance to close or checkpoint
  }
  // While the parent holds a write end, its read would wait forever if the child exited early;
  // with it closed, the read returns 0 and the assertion fails.
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  // Waiting here makes sure the child is gone, and its file locks with it, before the store is
  // opened again.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  auto db = OpenOrFail(path);
  EXPECT_EQ(db->GetString("TotalCoin"), "123456789");
  EXPECT_EQ(db->GetInt("player_level"), 42);
}

TEST(PrefsStore, OpenFailureNamesTheFile) {
  TempDir dir;
  std::ofstream(dir / "plain_file") << "x";
  // The parent of this path is a regular file, so no directory can be made below it and opening
  // must fail whatever the user's permissions.
  const std::string path = dir / "plain_file/sub/prefs.db";
  std::string error;
  EXPECT_EQ(PrefsDatabase::Open(path, &error), nullptr);
  EXPECT_NE(error.find(path), std::string::npos) << error;

  engine::LogCapture log;
  EXPECT_FALSE(engine::PlayerPrefs::Open(path));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path));
  EXPECT_FALSE(engine::PlayerPrefs::IsOpen());
  // With no store open a read throws, so a failed open cannot pass for a store full of defaults.
  EXPECT_THROW(engine::PlayerPrefs::GetInt("x"), engine::PrefsError);
}

// A read-only store in a writable directory would lose every change: it is refused, its entries
// untouched, until it can be written again.
TEST(PrefsStore, AReadOnlyFileIsRefusedAndKept) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  OpenOrFail(path)->SetInt("coins", 7);
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string error;
  EXPECT_EQ(PrefsDatabase::Open(path, &error), nullptr);
  EXPECT_NE(error.find(path + ": the file is read-only"), std::string::npos) << error;
  EXPECT_EQ(RawRow(path, "coins"), "int|integer|7");
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  auto db = OpenOrFail(path);
  ASSERT_TRUE(db);
  EXPECT_EQ(db->GetInt("coins"), 7);
}

TEST(PrefsStore, ADamagedFileIsKeptAsideAndAnEmptyStoreTakesItsPlace) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  const std::string garbage = "not a database, but maybe somebody's progress";
  std::ofstream(path) << garbage;
  engine::LogCapture log;
  auto db = OpenOrFail(path);
  ASSERT_TRUE(db);
  EXPECT_FALSE(db->HasKey("TotalCoin"));
  db->SetInt("player_level", 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path + ".damaged1"));
  std::ifstream aside(path + ".damaged1");
  std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, garbage);
  db.reset();
  EXPECT_EQ(OpenOrFail(path)->GetInt("player_level"), 3);
}

TEST(PrefsStore, RefusedWriteThrowsAndKeepsTheOldValue) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  auto db = OpenOrFail(path);
  db->SetInt("coins", 1);
  // A trigger added behind the store's back refuses the write, as a full disk would.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
  // The trigger fires for an UPDATE, including the update half of an upsert, but not for INSERT OR
  // REPLACE. The test therefore needs an existing row and depends on how the store overwrites a
  // key.
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TRIGGER no_writes BEFORE UPDATE ON prefs "
                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  EXPECT_THROW(db->SetInt("coins", 2), engine::PrefsError);
  EXPECT_EQ(db->GetInt("coins"), 1);
}

}  // namespace

namespace {

// Opens the store anew and counts how many of key0 to key299 it holds, each HasKey adding 1 or 0.
int Count(const std::string& path) {
  auto db = OpenOrFail(path);
  int n = 0;
  for (int i = 0; i < 300; ++i) n += db->HasKey("key" + std::to_string(i));
  return n;
}

TEST(PrefsStore, TransactionCommitsAllOrNothing) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  auto db = OpenOrFail(path);
  db->SetInt("coins", 100);
  // Taken back: the file and the reads hold the old values.
  db->Begin();
  db->SetInt("coins", 50);
  db->SetString("field", "one plane");
  // Reads inside a transaction see its own pending writes.
  EXPECT_EQ(db->GetInt("coins"), 50);
  db->Rollback();
  EXPECT_EQ(db->GetInt("coins"), 100);
  EXPECT_FALSE(db->HasKey("field"));
  EXPECT_EQ(RawRow(path, "coins"), "int|integer|100");
  EXPECT_FALSE(db->InTransaction());

  // Nested levels join the outermost, which alone commits.
  db->Begin();
  db->SetInt("coins", 50);
  db->Begin();
  db->SetString("field", "one plane");
  db->Commit();
  EXPECT_EQ(RawRow(path, "field"), "<none>");  // not yet committed
  db->Commit();
  EXPECT_EQ(RawRow(path, "field"), "string|text|one plane");

  // An inner level that rolled back makes the outermost commit fail and take everything back.
  db->Begin();
  db->SetInt("coins", 7);
  db->Begin();
  db->DeleteKey("field");
  db->Rollback();
  // No Rollback follows, because the Commit that throws has already ended the transaction: coins
  // is back from 7 to 50.
  EXPECT_THROW(db->Commit(), engine::PrefsError);
  EXPECT_EQ(db->GetInt("coins"), 50);
  EXPECT_EQ(db->GetString("field"), "one plane");
  db.reset();
  auto again = OpenOrFail(path);
  EXPECT_EQ(again->GetInt("coins"), 50);
  EXPECT_EQ(again->GetString("field"), "one plane");
}

// The test-only fault: the second write of a transaction fails as a full disk would.
TEST(PrefsStore, InjectedFaultFailsTheWriteItNames) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  // The variable is gone before the first write and the fault still fires, so the store takes the
  // setting when it opens. The count runs across transactions, and a refused write uses up its
  // number.
  setenv("AERO_PREFS_FAULT", "fail:2", 1);
  auto db = OpenOrFail(path);
  unsetenv("AERO_PREFS_FAULT");
  db->SetInt("coins", 100);  // write 1
  db->Begin();
  EXPECT_THROW(db->SetInt("plane", 1), engine::PrefsError);  // write 2
  db->Rollback();
  db->SetInt("coins", 90);  // write 3 goes through
  db.reset();
  auto again = OpenOrFail(path);
  EXPECT_EQ(again->GetInt("coins"), 90);
  EXPECT_FALSE(again->HasKey("plane"));
}

// An inner page damaged behind a sound header: found when the store opens, every row that still
// reads goes into a fresh store, the damaged file is kept aside, and writes work again.
TEST(PrefsStore, ADamagedPageIsSalvagedIntoAFreshStore) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  {
    auto db = OpenOrFail(path);
    for (int i = 0; i < 300; ++i) db->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    // Moves the rows from the log into the database file, so the bytes overwritten below are the
    // ones the next open reads.
    ASSERT_TRUE(db->Save());
  }
  ASSERT_GT(std::filesystem::file_size(path), 8u * 4096);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Byte 20580, in the sixth 4096-byte page and past the start of its page header. The 2000
    // bytes end at 22580, before the next page at 24576, so a single page is damaged.
    f.seekp(5 * 4096 + 100);
    f << std::string(2000, '\x5a');
  }
  engine::LogCapture log;
  {
    auto db = OpenOrFail(path);
    ASSERT_TRUE(db);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is damaged"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept as " + path + ".damaged1"));
    EXPECT_NO_THROW(db->SetInt("player_level", 3));
  }
  EXPECT_TRUE(std::filesystem::exists(path + ".damaged1"));
  int kept = Count(path);
  EXPECT_GT(kept, 250);  // one leaf page of about 35 rows at most is lost
  // Fewer than 300 shows that the damage really hit rows; otherwise the test would prove nothing
  // about salvage.
  EXPECT_LT(kept, 300);
  EXPECT_EQ(OpenOrFail(path)->GetInt("player_level"), 3);
}

// Damage that shows only once the game runs (another writer, the disk): the write that meets it
// salvages the store from what the game holds, keeps the damaged file aside and goes through.
TEST(PrefsStore, DamageFoundByAWriteIsSalvagedAndTheWriteGoesThrough) {
  TempDir dir;
  const std::string path = dir / "prefs.db";
  auto db = OpenOrFail(path);
  for (int i = 0; i < 300; ++i) db->SetString("key" + std::to_string(i), std::string(100, 'b'));
  ASSERT_TRUE(db->Save());
  {
    // A second writer: our connection must read the pages again at its next write.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The change from another connection makes the store's cached pages stale, and the truncating
    // checkpoint leaves no log whose page copies could hide the damage.
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE prefs SET value = 'c' WHERE key = 'key0'; PRAGMA wal_checkpoint(TRUNCATE);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites pages 2 to 12, each from byte 8 to byte 4008. Page 1, with the file header and
    // the schema, stays intact, so the damage shows only when the rows are reached.
    for (int page = 1; page < 12; ++page) {
      f.seekp(page * 4096 + 8);
      f << std::string(4000, '\x5a');
    }
  }
  engine::LogCapture log;
  EXPECT_NO_THROW(db->SetString("key7", "after"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept as " + path + ".damaged1"));
  EXPECT_EQ(db->GetString("key7"), "after");
  db.reset();
  EXPECT_EQ(Count(path), 300);  // every entry the game held
  EXPECT_EQ(OpenOrFail(path)->GetString("key7"), "after");
}

// Files that are not our store: each is kept aside with its readable rows copied over.
TEST(PrefsStore, EmptyForeignAndMisshapenFilesAreSetAside) {
  // The logged text tells which check turned the file away, and rows is the number of entries
  // expected to be carried over.
  const struct {
    const char* what;
    const char* sql;  // null: a 0-byte file
    const char* logged;
    int rows;
  } cases[] = {
      {"empty", nullptr, "the file is empty", 0},
      {"foreign", "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('x');", "holds other tables", 0},
      {"misshapen",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, value, note TEXT);"
       "INSERT INTO prefs VALUES('TotalCoin', '5000', 'n'); INSERT INTO prefs VALUES('player_level', 4, 'n');",
       "the prefs table has the columns (key, value, note)", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir / "prefs.db";
    if (!c.sql) {
      std::ofstream(path).close();
    } else {
      sqlite3* raw = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(raw);
    }
    engine::LogCapture log;
    auto db = OpenOrFail(path);
    ASSERT_TRUE(db);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged1"));
    if (c.rows == 2) {
      // The old table has no kind column, yet '5000' reads as a string and 4 as an int: the kind
      // of a copied entry follows its SQLite storage type.
      EXPECT_EQ(db->GetString("TotalCoin"), "5000");
      EXPECT_EQ(db->GetInt("player_level"), 4);
    }
    db->SetInt("x", 1);
    db.reset();
    EXPECT_EQ(OpenOrFail(path)->GetInt("x"), 1);
    // A second aside file would mean that the replacement store was itself turned away when opened
    // again.
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged2"));
  }
}


// A salvage killed at any of its file steps, and a store left missing beside a damaged copy by an
// older build's crash: the next open has every readable entry, and no salvage is left behind.
TEST(PrefsStore, ASalvageKilledAtAnyStepLosesNothing) {
  const char* misshapen =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value, note TEXT);"
      "INSERT INTO prefs VALUES('TotalCoin', '5000', 'n'); INSERT INTO prefs VALUES('player_level', 4, 'n');";
  auto writeMisshapen = [&](const std::string& file) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, misshapen, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  };
  auto expectKept = [](const std::string& path) {
    engine::LogCapture log;
    auto db = OpenOrFail(path);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->GetString("TotalCoin"), "5000");
    EXPECT_EQ(db->GetInt("player_level"), 4);
    db->SetInt("after", 1);
    db.reset();
    EXPECT_FALSE(std::filesystem::exists(path + ".salvage"));
    EXPECT_EQ(OpenOrFail(path)->GetInt("after"), 1);
  };
  int killed = 0;
  for (int step = 1; step <= 10; ++step) {
    SCOPED_TRACE("kill at salvage step " + std::to_string(step));
    TempDir dir;
    const std::string path = dir / "prefs.db";
    writeMisshapen(path);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("AERO_PREFS_FAULT", ("kill-salvage:" + std::to_string(step)).c_str(), 1);
      std::string error;
      _exit(PrefsDatabase::Open(path, &error) ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
      ++killed;
      EXPECT_TRUE(std::filesystem::exists(path));  // never a moment without the store
    } else {
      ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    expectKept(path);
  }
  EXPECT_GE(killed, 4);  // the salvage's renames, links and removals were all reached

  SCOPED_TRACE("a store missing beside its damaged copy");
  TempDir dir;
  const std::string path = dir / "prefs.db";
  writeMisshapen(path + ".damaged1");
  expectKept(path);
}

}  // namespace
