/*
 * Stands in for a NumberAsker in tests: each askNumber call is first recorded in questions, then
 * answered from the front of answers, so a test queues answers in the order the questions will
 * come.
 */
#pragma once

#include <deque>
#include <vector>

#include "core/directions/number_asker.h"

// A NumberAsker for tests: answers from a queue (nothing = Cancel) and
// records every question.
class ScriptedNumberAsker : public NumberAsker {
public:
    struct Question {
        QString caption;
        QString prompt;
        std::int32_t initial;
        QString unit;
    };

    std::deque<std::optional<std::int32_t>> answers;
    std::vector<Question> questions;

    std::optional<std::int32_t> askNumber(const QString& caption, const QString& prompt, std::int32_t initial,
                                          const QString& unit) override {
        questions.push_back({caption, prompt, initial, unit});
        // An empty queue answers nothing, which callers take as Cancel.
        if (answers.empty()) return std::nullopt;
        const std::optional<std::int32_t> a = answers.front();
        answers.pop_front();
        return a;
    }
};
