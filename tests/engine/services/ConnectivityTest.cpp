/*
 * Checks how the offline setting becomes notifications. The setting has two sources, an
 * environment variable and a stored key, and either one can force offline. A test subscribes
 * listeners and then polls the main-thread queue: the first check reports both its completion and
 * the status, while later checks report the status only when it has changed. The setting can also
 * be read directly, without waiting for a check.
 */
#include "engine/services/Connectivity.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"

using engine::Connectivity;

class ConnectivityTest : public ServicesTestBase {
 protected:
  // Records every notification of one listener as text.
  int Listen(std::vector<std::string>& heard, const std::string& who) {
    // The vector is held by reference and must outlive every poll that can notify, while the name
    // is copied. The id of this subscription is dropped; the caller gets only the status one.
    Connectivity::SubscribeCheckComplete([&heard, who](bool c, Connectivity::Reachability r) {
      heard.push_back(who + " check " + (c ? "on" : "off") +
                      (r == Connectivity::Reachability::NotReachable ? " none" : " lan"));
    });
    return Connectivity::SubscribeStatusChanged(
        [&heard, who](bool c) { heard.push_back(who + " status " + (c ? "on" : "off")); });
  }
};

TEST_F(ConnectivityTest, FirstCheckReportsBothNotificationsForEachSetting) {
  struct Case {
    const char* env;  // RINGWARDEN_OFFLINE, or null
    int key;          // DEV_OFFLINE, or -1 for none
    bool online;
  };
  // Only the value 1 means offline: "0" in the environment and 0 or 2 in the key leave it online.
  // In the last case the environment's "1" wins over a key of 0.
  for (Case c : {Case{nullptr, -1, true}, Case{"1", -1, false}, Case{"0", -1, true}, Case{nullptr, 1, false},
                 Case{nullptr, 0, true}, Case{nullptr, 2, true}, Case{"1", 0, false}}) {
    SCOPED_TRACE(std::string("env=") + (c.env ? c.env : "unset") + " key=" + std::to_string(c.key));
    // All cases share one SetUp, so each one rebuilds the starting state. Listeners of the case
    // before refer to a vector that no longer exists and must be gone before the next poll.
    ResetServices();
    engine::Prefs::DeleteAll();
    if (c.env) setenv(Connectivity::kOfflineEnvironment, c.env, 1);
    else unsetenv(Connectivity::kOfflineEnvironment);
    if (c.key >= 0) engine::Prefs::SetInt(Connectivity::kOfflineKey, c.key);

    std::vector<std::string> heard;
    Listen(heard, "a");
    EXPECT_FALSE(Connectivity::HasChecked());
    EXPECT_FALSE(Connectivity::IsConnected()) << "offline until the first check";
    Polls(Connectivity::kFirstCheckFrames);
    std::string on = c.online ? "on" : "off";
    // The completed check comes before the status. The status is reported even when offline,
    // although IsConnected was already false before the check.
    EXPECT_EQ(heard, (std::vector<std::string>{"a check " + on + (c.online ? " lan" : " none"), "a status " + on}));
    EXPECT_EQ(Connectivity::IsConnected(), c.online);
  }
}

TEST_F(ConnectivityTest, ChangesAreNotifiedOnceAtTheNextCheck) {
  std::vector<std::string> heard;
  Listen(heard, "a");
  Polls(Connectivity::kFirstCheckFrames);
  // Forgets the two notifications of the first check, so that only changes are counted from here
  // on.
  heard.clear();

  Polls(Connectivity::kRecheckFrames * 3);
  EXPECT_TRUE(heard.empty()) << "no change, no notification";

  engine::Prefs::SetInt(Connectivity::kOfflineKey, 1);
  Polls(Connectivity::kRecheckFrames);
  EXPECT_EQ(heard, (std::vector<std::string>{"a status off"}));
  EXPECT_FALSE(Connectivity::IsConnected());

  // The environment takes over from the key between two checks. The reason for being offline
  // changes but the state does not, so nothing may be sent.
  setenv(Connectivity::kOfflineEnvironment, "1", 1);
  engine::Prefs::DeleteKey(Connectivity::kOfflineKey);
  Polls(Connectivity::kRecheckFrames * 2);
  EXPECT_EQ(heard.size(), 1u) << "still offline by the environment";

  unsetenv(Connectivity::kOfflineEnvironment);
  Polls(Connectivity::kRecheckFrames);
  EXPECT_EQ(heard, (std::vector<std::string>{"a status off", "a status on"}));
}

// The setting is kept between checks (a store read allocates inside SQLite), so every way the
// store can change must reach the kept value before the next check.
TEST_F(ConnectivityTest, TheKeptSettingFollowsEveryChangeOfTheStoreAtOnce) {
  unsetenv(Connectivity::kOfflineEnvironment);
  engine::Prefs::DeleteAll();
  EXPECT_TRUE(Connectivity::SettingSaysOnline());
  engine::Prefs::SetInt(Connectivity::kOfflineKey, 1);
  EXPECT_FALSE(Connectivity::SettingSaysOnline()) << "a write";
  engine::Prefs::SetString(Connectivity::kOfflineKey, "1");
  EXPECT_TRUE(Connectivity::SettingSaysOnline()) << "another type reads as the default";
  engine::Prefs::SetInt(Connectivity::kOfflineKey, 1);
  engine::Prefs::DeleteKey(Connectivity::kOfflineKey);
  EXPECT_TRUE(Connectivity::SettingSaysOnline()) << "a deletion";
  engine::Prefs::SetInt(Connectivity::kOfflineKey, 1);
  engine::Prefs::DeleteAll();
  EXPECT_TRUE(Connectivity::SettingSaysOnline()) << "every key deleted";
  {
    // Nothing commits this transaction, so it rolls back at the closing brace. The kept value has
    // to follow although no setter runs at that point.
    engine::Prefs::Transaction abandoned;
    engine::Prefs::SetInt(Connectivity::kOfflineKey, 1);
    EXPECT_FALSE(Connectivity::SettingSaysOnline()) << "a write inside a transaction";
  }
  EXPECT_TRUE(Connectivity::SettingSaysOnline()) << "the transaction rolled back";
  engine::Prefs::SetInt(Connectivity::kOfflineKey, 1);
  // The key is 1 when the store closes, so a kept value that survived the closing would still say
  // offline.
  engine::Prefs::Close();
  EXPECT_TRUE(Connectivity::SettingSaysOnline()) << "the store closed: a fresh empty one";
  // This key also holds 1, which must not be mistaken for the offline setting.
  engine::Prefs::SetInt("SOUND", 1);
  EXPECT_TRUE(Connectivity::SettingSaysOnline()) << "another key";
}

TEST_F(ConnectivityTest, ALateListenerHearsTheStateSoonAndOthersAreNotToldAgain) {
  std::vector<std::string> heard;
  Listen(heard, "a");
  Polls(Connectivity::kFirstCheckFrames + 5);
  // The state is already known and will not change, so without a report of its own this listener
  // would hear nothing. The first listener must not get that report a second time.
  Listen(heard, "b");
  Polls(Connectivity::kFirstCheckFrames);
  EXPECT_EQ(heard, (std::vector<std::string>{"a check on lan", "a status on", "b check on lan", "b status on"}));
}

TEST_F(ConnectivityTest, UnsubscribingDuringANotificationAndStoppingWhenNobodyListens) {
  std::vector<std::string> heard;
  // Declared ahead of the first callback, which captures it by reference. The id is filled in
  // below, before any poll can run that callback.
  int second = 0;
  int first = Connectivity::SubscribeStatusChanged([&](bool) {
    heard.push_back("first");
    Connectivity::Unsubscribe(second);  // removes the next one before it is called
  });
  second = Connectivity::SubscribeStatusChanged([&](bool) { heard.push_back("second"); });
  Polls(Connectivity::kFirstCheckFrames);
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));

  Connectivity::Unsubscribe(first);
  // The check already queued may still come due once, but with no listeners left it must not queue
  // another.
  Polls(Connectivity::kRecheckFrames + 1);
  EXPECT_EQ(engine::MainThreadQueue::Pending(), 0u) << "no checks keep running without listeners";
}
