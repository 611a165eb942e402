#pragma once
// Calls of hook methods: an error raised inside a hook is swallowed and the step
// counts as if the hook had given its default answer.

#include <exception>
#include <utility>

namespace framework {

class HookCall {
public:
    template <class F>
    static bool ask(F&& hook, bool dflt = true)
    {
        try {
            return std::forward<F>(hook)();
        } catch (const std::exception&) {
        } catch (...) {
        }
        return dflt;
    }

    template <class F>
    static void run(F&& hook)
    {
        try {
            std::forward<F>(hook)();
        } catch (const std::exception&) {
        } catch (...) {
        }
    }

    // Asks the hook for each item in order; false at the first refusal, and the
    // items after it are not asked.
    template <class List, class F>
    static bool askeach(const List& items, F&& hook, bool dflt = true)
    {
        for (const auto& item : items)
            if (!ask([&] { return hook(item); }, dflt))
                return false;
        return true;
    }

    template <class List, class F>
    static void runeach(const List& items, F&& hook)
    {
        for (const auto& item : items)
            run([&] { hook(item); });
    }
};

} // namespace framework
