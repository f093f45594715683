#pragma once
#include <functional>
#include <string>
#include <utility>

namespace vorn {

// A named value of a control that reads and writes through the control, so
// that window code can say `ComboBoxMode->ItemIndex = 2` and
// `int mode = ComboBoxMode->ItemIndex`. Call it, `Edit->Text()`, where a
// plain value is needed (string concatenation, template arguments).
template <class T>
class TProperty {
public:
    using TGetter = std::function<T()>;
    using TSetter = std::function<void(const T&)>;

    TProperty(TGetter get, TSetter set) : get_(std::move(get)), set_(std::move(set)) {}
    TProperty(const TProperty&) = delete;

    operator T() const { return get_(); }
    T operator()() const { return get_(); }

    TProperty& operator=(const T& value)
    {
        set_(value);
        return *this;
    }
    TProperty& operator=(const TProperty& other)
    {
        set_(other.get_());
        return *this;
    }
    template <class U>
    TProperty& operator+=(const U& delta)
    {
        set_(get_() + delta);
        return *this;
    }
    template <class U>
    TProperty& operator-=(const U& delta)
    {
        set_(get_() - delta);
        return *this;
    }

private:
    TGetter get_;
    TSetter set_;
};

// A value that can only be read, such as a count.
template <class T>
class TReadProperty {
public:
    explicit TReadProperty(std::function<T()> get) : get_(std::move(get)) {}
    TReadProperty(const TReadProperty&) = delete;
    TReadProperty& operator=(const TReadProperty&) = delete;

    operator T() const { return get_(); }
    T operator()() const { return get_(); }

private:
    std::function<T()> get_;
};

template <class T, class U>
bool operator==(const TProperty<T>& p, const U& v) { return p() == v; }
template <class T, class U>
bool operator==(const U& v, const TProperty<T>& p) { return p() == v; }
template <class T, class U>
bool operator!=(const TProperty<T>& p, const U& v) { return !(p() == v); }
template <class T, class U>
bool operator!=(const U& v, const TProperty<T>& p) { return !(p() == v); }

inline std::string operator+(const TProperty<std::string>& p, const std::string& s) { return p() + s; }
inline std::string operator+(const std::string& s, const TProperty<std::string>& p) { return s + p(); }
inline std::string operator+(const TProperty<std::string>& p, const char* s) { return p() + s; }
inline std::string operator+(const char* s, const TProperty<std::string>& p) { return s + p(); }

}  // namespace vorn
