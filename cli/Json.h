// A small writer of one-line JSON objects, with tons always written with a decimal point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel::cli {

class JsonWriter {
  public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The key of the next value inside an object.
    JsonWriter& Key(std::string_view key);
    // Text of a design or file: UTF-8 where it is valid, else read as Latin-1.
    JsonWriter& String(std::string_view text);
    // A value already in JSON form, such as one that AppendString wrote.
    JsonWriter& Raw(std::string_view json);
    JsonWriter& Int(int64_t value);
    JsonWriter& Bool(bool value);
    // The shortest form that reads back exactly, always with a decimal point (20.0, 2.25).
    JsonWriter& Decimal(double value);

    std::string_view Text() const { return std::string_view(text_.data(), used_); }
    // Starts a new text, keeping the room the last one took.
    void Clear();

    // Appends text to out as a quoted JSON string, the way String writes it.
    static void AppendString(std::string& out, std::string_view text);

  private:
    // The text grows in a buffer that only ever gets larger, so that appending is a copy and
    // not a call into std::string per piece.
    char* Room(size_t n) {
        if (text_.size() - used_ < n) Grow(n);
        return text_.data() + used_;
    }
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Put(std::string_view text) {
        std::char_traits<char>::copy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void Grow(size_t n);
    // Writes text in quotes, and a colon after it for a key, when no byte of it needs
    // escaping; otherwise writes nothing and answers false.
    bool PutPlain(std::string_view text, bool key);
    void BeforeValue() {
        if (needComma_) Put(',');
        needComma_ = true;
    }

    std::string text_;
    size_t used_ = 0;
    bool needComma_ = false;
};

} // namespace kestrel::cli
