/*
 * Queues prepared answers in order; a modal call takes the first that fits and leaves the others
 * waiting.
 */
#include "platform/modal_script.h"

#include <deque>

namespace vorn {

namespace {

std::deque<TModalAnswer>& Answers()
{
    static std::deque<TModalAnswer> answers;
    return answers;
}

}  // namespace

void PushModalAnswer(TModalAnswer answer) { Answers().push_back(std::move(answer)); }

bool TakeModalAnswer(TModalKind kind, const std::string& name, TModalAnswer& answer)
{
    auto& answers = Answers();
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (it->kind != kind || (!it->target.empty() && it->target != name)) continue;
        answer = std::move(*it);
        // Erased before the action runs, so that an action which pushes or takes answers itself
        // neither meets this one again nor upsets the iterator.
        answers.erase(it);
        if (answer.action) answer.action();
        return true;
    }
    return false;
}

size_t PendingModalAnswers() { return Answers().size(); }

void ClearModalAnswers() { Answers().clear(); }

}  // namespace vorn
