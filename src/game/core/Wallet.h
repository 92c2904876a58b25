#pragma once
// The player's four currencies in one table: coins (the battle's own money), gold, gems and
// crystals, each with its stored key and type. Every change is written to the store at the moment
// it is made and then announced, so a currency credited and then killed or quit at any frame is
// neither lost nor paid twice; the count-up a player sees is the counter's own animation.

#include <array>

#include "engine/Signal.h"

enum class Currency { COIN, GOLD, GEM, CRYSTAL };

class Wallet {
 public:
  enum class StoredType { FLOAT, INT };
  struct Entry {
    Currency currency;
    const char* key;
    StoredType type;
    bool readBack;  // coins are written for the record but start from zero in every battle
  };
  // The currencies in the order above; existing saves depend on every key and type here.
  static const std::array<Entry, 4>& Table();
  static const Entry& Of(Currency currency);

  // The amounts held, in their stored types.
  float coins = 0;
  float gold = 0;
  int gems = 0;
  int crystals = 0;

  // After every change: the currency and the amount now held.
  engine::Signal<Currency, double> changed;

  double Get(Currency currency) const;
  // Adds at once and stores. The sum saturates at the largest amount the stored type holds; a
  // negative or non-finite amount adds nothing (logged).
  void Add(Currency currency, double amount);
  // Takes the amount when at least that much is held, stores and returns true; otherwise changes
  // nothing and returns false, so a balance never goes below zero.
  bool Spend(Currency currency, double amount);
  // Replaces the amount (clamped into 0..the type's largest) and stores it: the coins a battle
  // starts with.
  void Set(Currency currency, double amount);

  // Reads the currencies that are read back; a stored value that is not an amount (negative, not a
  // number) reads as 0 with a warning.
  void Load();
  // Writes the currency's key with the amount held; false when the store refused it.
  bool Store(Currency currency) const;

 private:
  void Assign(Currency currency, double amount);
  void Put(Currency currency, double amount);
};
