#pragma once

#include <QString>

namespace sample {

struct PlayerOptions {
    int units = 40;
    int battleSets = 3;
    int scenarios = 2;
    bool ownStats = false; // every unit gets its own stats and special abilities
};

// Writes a player database built from the catalog's figures: the collection
// (cycling through the figures when more units than figures are asked for),
// battle sets and scenarios. Returns an empty string on success.
QString writeSamplePlayer(const QString &file, const QString &catalogFile, const PlayerOptions &options);

} // namespace sample
