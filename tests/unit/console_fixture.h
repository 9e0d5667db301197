// Runs console code with its output captured and its keys scripted.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "console/key_prompt.h"
#include "console/output.h"
#include "model/puzzle.h"
#include "sjis.h"
#include "tested_session.h"

class ConsoleTest : public ::testing::Test {
  protected:
    static std::string& captured() {
        static std::string bytes;
        return bytes;
    }
    static std::deque<int>& scripted_keys() {
        static std::deque<int> keys;
        return keys;
    }
    static int keys_read;

    static void capture(const char* bytes, std::size_t length) { captured().append(bytes, length); }

    // A key read that the script did not expect fails the test and continues with a space.
    static int next_scripted_key() {
        keys_read++;
        if (scripted_keys().empty()) {
            ADD_FAILURE() << "a key was read that the script does not provide";
            return ' ';
        }
        const int key = scripted_keys().front();
        scripted_keys().pop_front();
        return key;
    }

    void SetUp() override {
        captured().clear();
        scripted_keys().clear();
        keys_read = 0;
        output_sink = capture;
        key_source = next_scripted_key;
        last_key = ' ';
        std::memset(&board, -1, sizeof board);
        std::memset(&candidates, 0, sizeof candidates);
    }

    void TearDown() override {
        EXPECT_TRUE(scripted_keys().empty()) << scripted_keys().size() << " scripted keys unread";
    }

    static void script(std::initializer_list<int> keys) { scripted_keys().assign(keys); }

    // Fills the board from 81 characters, '0' for an empty cell, and derives the candidates.
    static void load(const char* digits) {
        for (int i = 0; i < 81; i++) board.cells[i] = static_cast<int8_t>(digits[i] - '1');
        derive_candidates();
    }
};

inline int ConsoleTest::keys_read = 0;
