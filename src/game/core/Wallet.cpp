/*
 * Keeps the four balances and moves changes through one path: Add, Spend and Set check the amount,
 * then Put assigns it, stores it and announces it. Amounts travel as double whatever the stored
 * type, and Assign narrows them to the field's type. Load fills the fields straight from the
 * preference store, without writing back or signalling.
 */
#include "game/core/Wallet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"

namespace {
constexpr double kMostFloat = std::numeric_limits<float>::max();
constexpr double kMostInt = std::numeric_limits<int>::max();

double Most(Wallet::StoredType type) { return type == Wallet::StoredType::FLOAT ? kMostFloat : kMostInt; }
}  // namespace

const std::array<Wallet::Entry, 4>& Wallet::Table() {
  static const std::array<Entry, 4> table{{
      {Currency::COIN, "Coin", StoredType::FLOAT, false},
      {Currency::GOLD, "Gold", StoredType::FLOAT, true},
      {Currency::GEM, "Gem", StoredType::INT, true},
      {Currency::CRYSTAL, "Crystals", StoredType::INT, true},
  }};
  return table;
}

// Indexes by the enumerator's value, so the rows of Table must stay in the order of Currency.
const Wallet::Entry& Wallet::Of(Currency currency) { return Table()[static_cast<size_t>(currency)]; }

double Wallet::Get(Currency currency) const {
  switch (currency) {
    case Currency::COIN: return coins;
    case Currency::GOLD: return gold;
    case Currency::GEM: return gems;
    case Currency::CRYSTAL: return crystals;
  }
  return 0;
}

void Wallet::Assign(Currency currency, double amount) {
  // Clamping comes before the casts below, because converting an out-of-range double to int is
  // undefined. With 2147483000 gems, adding 1000 gives 2147484000, which is held as 2147483647.
  // NaN would pass through clamp, so callers must filter it out first.
  const double value = std::clamp(amount, 0.0, Most(Of(currency).type));
  switch (currency) {
    case Currency::COIN: coins = static_cast<float>(value); break;
    case Currency::GOLD: gold = static_cast<float>(value); break;
    case Currency::GEM: gems = static_cast<int>(value); break;
    case Currency::CRYSTAL: crystals = static_cast<int>(value); break;
  }
}

void Wallet::Put(Currency currency, double amount) {
  Assign(currency, amount);
  // Stored before the signal, so listeners run when the write has already been attempted.
  Store(currency);
  changed.Emit(currency, Get(currency));
}

void Wallet::Add(Currency currency, double amount) {
  if (!std::isfinite(amount) || amount < 0) {
    engine::Log::Warning("wallet: {} {} is no amount to add; nothing added", amount, Of(currency).key);
    return;
  }
  // Adding zero causes no write and no signal.
  if (amount == 0) return;
  Put(currency, Get(currency) + amount);
}

bool Wallet::Spend(Currency currency, double amount) {
  if (!std::isfinite(amount) || amount < 0) {
    engine::Log::Warning("wallet: {} {} is no price; nothing spent", amount, Of(currency).key);
    return false;
  }
  if (amount > Get(currency)) return false;
  // A price of zero succeeds without a write or a signal.
  if (amount > 0) Put(currency, Get(currency) - amount);
  return true;
}

void Wallet::Set(Currency currency, double amount) {
  Put(currency, std::isfinite(amount) ? amount : 0.0);
}

void Wallet::Load() {
  for (const Entry& entry : Table()) {
    if (!entry.readBack) continue;
    double stored = 0;
    if (entry.type == StoredType::FLOAT)
      stored = engine::Prefs::GetFloat(entry.key, 0);
    else
      stored = static_cast<double>(engine::Prefs::GetInt64(entry.key, 0));  // whole: never wrapped into range
    if (!std::isfinite(stored) || stored < 0) {
      engine::Log::Warning("\"{}\" holds {}, which is no amount; using 0", entry.key, stored);
      stored = 0;
    }
    // Assign rather than Put: loading must not rewrite the store or announce a change.
    Assign(entry.currency, stored);
  }
}

bool Wallet::Store(Currency currency) const {
  const Entry& entry = Of(currency);
  if (entry.type == StoredType::FLOAT) return engine::Prefs::SetFloat(entry.key, static_cast<float>(Get(currency)));
  return engine::Prefs::SetInt(entry.key, static_cast<int>(Get(currency)));
}
