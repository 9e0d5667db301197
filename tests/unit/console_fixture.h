// Runs console code on a session of the test's own, with its output captured and its keys
// scripted.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "console/key_prompt.h"
#include "console/output.h"
#include "console/reports.h"
#include "console/session.h"
#include "console/views.h"
#include "model/puzzle.h"
#include "sjis.h"

class ConsoleTest : public ::testing::Test, public KeySource, public OutputSink {
  protected:
    Session session;
    ConsoleDialogue dialogue{session};
    Board& board = session.board;
    unsigned char& last_key = session.last_key;
    int keys_read = 0;

    std::string& captured() { return captured_bytes; }

    void write(const char* bytes, std::size_t length) override {
        captured_bytes.append(bytes, length);
    }

    // A key read that the script did not expect fails the test and continues with a space.
    int next_key() override {
        keys_read++;
        if (scripted_keys.empty()) {
            ADD_FAILURE() << "a key was read that the script does not provide";
            return ' ';
        }
        const int key = scripted_keys.front();
        scripted_keys.pop_front();
        return key;
    }

    void SetUp() override {
        session.output_sink = this;
        session.key_source = this;
        session.hint_dialogue = &dialogue;
        std::memset(&session.board, -1, sizeof session.board);
        std::memset(&session.candidates, 0, sizeof session.candidates);
    }

    void TearDown() override {
        EXPECT_TRUE(scripted_keys.empty()) << scripted_keys.size() << " scripted keys unread";
    }

    void script(std::initializer_list<int> keys) { scripted_keys.assign(keys); }

    // Fills the board from 81 characters, '0' for an empty cell, and derives the candidates.
    void load(const char* digits) {
        for (int i = 0; i < 81; i++) session.board.cells[i] = static_cast<int8_t>(digits[i] - '1');
        derive_candidates(session);
    }

    // The console's operations on the test's session.
    uint8_t& flag_at(int row, int column, int digit) {
        return ::flag_at(session, row, column, digit);
    }
    void wait_key() { ::wait_key(session); }
    void show_board() { ::show_board(session); }
    void show_candidates() { ::show_candidates(session); }
    void print_report(const EliminationReport& report) { ::print_report(session, report); }

  private:
    std::string captured_bytes;
    std::deque<int> scripted_keys;
};
