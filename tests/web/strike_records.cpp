// The engine's strike records of a narration, for the page's tests to hold the drawn steps
// against: for each puzzle on standard input (81 digits a line, 0 for an empty cell), one
// JSON line with every report the narration shows, in order, and the record beside it.
#include <cstdio>
#include <cstring>

#include "engine/hint_search.h"

namespace {

// Writes each report with its record, as the narration shows them; the pauses pass.
struct RecordingDialogue final : HintDialogue {
    explicit RecordingDialogue(const Engine& engine) : engine(engine) {}

    void pause() override {}
    void announce_advanced() override {}

    void show_report(const EliminationReport& report) override {
        const char* separator = reports_printed++ > 0 ? "," : "";
        const StrikeRecord& record = engine.current_strikes;
        std::printf("%s{\"kind\":%d,\"index_a\":%d,\"index_b\":%d,\"digit\":%d,\"lost\":[",
                    separator, report.kind, report.index_a, report.index_b, report.digit_a);
        for (int cell = 0; cell < 81; cell++)
            std::printf("%s%d", cell > 0 ? "," : "", record.lost[cell]);
        std::printf("],\"confinements\":[");
        for (int i = 0; i < record.confinement_count; i++) {
            const Confinement& confinement = record.confinements[i];
            std::printf("%s{\"line\":%d,\"box\":%d,\"held\":%d}", i > 0 ? "," : "",
                        confinement.line, confinement.box, confinement.held);
        }
        std::printf("],\"pairs\":[");
        for (int i = 0; i < record.pair_count; i++) {
            const TwinPair& pair = record.pairs[i];
            std::printf("%s{\"cells\":[%d,%d]}", i > 0 ? "," : "", pair.cells[0], pair.cells[1]);
        }
        std::printf("]}");
    }

    const Engine& engine;
    int reports_printed = 0;  // of the puzzle being narrated, so far
};

}  // namespace

int main() {
    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        if (std::strlen(line) < 81) continue;
        Engine engine;
        for (int cell = 0; cell < 81; cell++) {
            engine.board.cells[cell] = static_cast<int8_t>(line[cell] - '1');
        }
        derive_candidates(engine);
        RecordingDialogue dialogue(engine);
        engine.hint_dialogue = &dialogue;
        std::printf("{\"puzzle\":\"%.81s\",\"reports\":[", line);
        follow_hints(engine, [](HintKind, int, int, int) {});
        std::printf("]}\n");
    }
    return 0;
}
