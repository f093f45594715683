#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/property.h"

namespace vorn {

// The list of texts of a list control (combo box, list box, memo lines).
class TStrings {
public:
    TStrings() : Count([this] { return GetCount(); }) {}
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    virtual ~TStrings() = default;

    TReadProperty<int> Count;

    std::string Strings(int index) const { return Get(index); }
    std::string operator[](int index) const { return Get(index); }
    void SetString(int index, const std::string& text) { Put(index, text); }
    int Add(const std::string& text)
    {
        int n = GetCount();
        Insert(n, text);
        return n;
    }
    int IndexOf(const std::string& text) const;
    // All lines joined by "\n"; setting splits at "\n" (a "\r" before it is dropped).
    std::string Text() const;
    void SetText(const std::string& text);
    void Assign(const std::vector<std::string>& lines);

    // Out-of-range indices read as empty texts and change nothing.
    virtual int GetCount() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& text) = 0;
    virtual void Insert(int index, const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
};

// A TStrings whose storage is given as functions (the Qt model of a control).
class TFunctionStrings : public TStrings {
public:
    struct TOps {
        std::function<int()> count;
        std::function<std::string(int)> get;
        std::function<void(int, const std::string&)> put;
        std::function<void(int, const std::string&)> insert;
        std::function<void(int)> remove;
        std::function<void()> clear;
    };
    explicit TFunctionStrings(TOps ops) : ops_(std::move(ops)) {}

    int GetCount() const override { return ops_.count(); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& text) override;
    void Insert(int index, const std::string& text) override;
    void Delete(int index) override;
    void Clear() override { ops_.clear(); }

private:
    bool Valid(int index) const { return index >= 0 && index < ops_.count(); }
    TOps ops_;
};

}  // namespace vorn
