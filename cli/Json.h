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
    JsonWriter& Int(int64_t value);
    JsonWriter& Bool(bool value);
    // The shortest form that reads back exactly, always with a decimal point (20.0, 2.25).
    JsonWriter& Decimal(double value);

    const std::string& Text() const { return text_; }

  private:
    void BeforeValue();

    std::string text_;
    bool needComma_ = false;
};

} // namespace kestrel::cli
