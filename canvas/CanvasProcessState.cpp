/*
 * Registers the global FontsToEmbed with a TProcessState through two callbacks: one renders the
 * keys as text, the other copies them and returns a closure that puts them back.
 */
#include "canvas/CanvasProcessState.h"

#include <string>
#include <vector>

#include "canvas/TCanvas.h"

void AddCanvasProcessState(TProcessState& state) {
    state.Add(
        "FontsToEmbed",
        [] {
            std::string shown = std::to_string(FontsToEmbed.Count()) + " keys:";
            for (int i = 0; i < FontsToEmbed.Count(); ++i)
                shown += " " + std::to_string(FontsToEmbed.At(i));
            return shown;
        },
        [] {
            std::vector<uint32_t> saved;
            for (int i = 0; i < FontsToEmbed.Count(); ++i)
                saved.push_back(FontsToEmbed.At(i));
            return TProcessState::RestoreFn([saved] {
                // Clearing first drops keys inserted since the copy was taken; inserting alone
                // would merge both sets.
                FontsToEmbed.Clear();
                for (uint32_t key : saved)
                    FontsToEmbed.Insert(key);
            });
        });
}
