#pragma once
#include <cstdint>
#include <string>

// One row of the sushi table: the sushi number, the key of its pictures and its English name.
class SushinetaPrm {
public:
    SushinetaPrm(int32_t no, std::string id, std::string name)
        : no_(no), id_(std::move(id)), name_(std::move(name))
    {
    }
    int32_t no() const { return no_; }
    const std::string& id() const { return id_; }
    const std::string& name() const { return name_; }

private:
    int32_t no_;
    std::string id_;
    std::string name_;
};
