#pragma once
// The kinds of floating text, by the look each gets: the battle says which kind it shows, the
// battle screen colours and sizes it.

enum class FloatingTextKind { COIN = 0, GOLD = 1, CRIT = 2, ATTACK = 3, DEAD_HIT = 4, CRYSTAL = 5, GEM = 6 };
