#pragma once
#include <cstdint>

// The question records: immutable once built. `no` is the generator counter plus 1; the formats
// put it into the seed of their choice shuffle.
class Quiz {
public:
    explicit Quiz(int32_t no) : no_(no) {}
    virtual ~Quiz() = default;
    int32_t no() const { return no_; }

private:
    int32_t no_;
};

// "Guess the Sushi": the answer shown as a silhouette and two decoys.
class SilhouetteQuiz : public Quiz {
public:
    SilhouetteQuiz(int32_t no, int32_t sushiNo, int32_t otoriSushiNo1, int32_t otoriSushiNo2)
        : Quiz(no), sushiNo_(sushiNo), otoriSushiNo1_(otoriSushiNo1), otoriSushiNo2_(otoriSushiNo2)
    {
    }
    int32_t sushiNo() const { return sushiNo_; }
    int32_t otoriSushiNo1() const { return otoriSushiNo1_; }
    int32_t otoriSushiNo2() const { return otoriSushiNo2_; }

private:
    int32_t sushiNo_, otoriSushiNo1_, otoriSushiNo2_;
};

// "Sushi Math": the sushi two copies of answerSushiNo - 1 merge into, and three decoys.
class MathQuiz : public Quiz {
public:
    MathQuiz(int32_t no, int32_t answerSushiNo, int32_t otoriSushiNo1, int32_t otoriSushiNo2, int32_t otoriSushiNo3)
        : Quiz(no), answerSushiNo_(answerSushiNo), otoriSushiNo1_(otoriSushiNo1), otoriSushiNo2_(otoriSushiNo2),
          otoriSushiNo3_(otoriSushiNo3)
    {
    }
    int32_t answerSushiNo() const { return answerSushiNo_; }
    int32_t otoriSushiNo1() const { return otoriSushiNo1_; }
    int32_t otoriSushiNo2() const { return otoriSushiNo2_; }
    int32_t otoriSushiNo3() const { return otoriSushiNo3_; }

private:
    int32_t answerSushiNo_, otoriSushiNo1_, otoriSushiNo2_, otoriSushiNo3_;
};

// "Connect the Sushi": three sushi, each to be joined with its ingredient.
class ShiireQuiz : public Quiz {
public:
    ShiireQuiz(int32_t no, int32_t sushiNo1, int32_t sushiNo2, int32_t sushiNo3)
        : Quiz(no), sushiNo1_(sushiNo1), sushiNo2_(sushiNo2), sushiNo3_(sushiNo3)
    {
    }
    int32_t sushiNo1() const { return sushiNo1_; }
    int32_t sushiNo2() const { return sushiNo2_; }
    int32_t sushiNo3() const { return sushiNo3_; }

private:
    int32_t sushiNo1_, sushiNo2_, sushiNo3_;
};

// "Sushi Sort": four sushi to be put in ascending order.
class SortQuiz : public Quiz {
public:
    SortQuiz(int32_t no, int32_t sushiNo1, int32_t sushiNo2, int32_t sushiNo3, int32_t sushiNo4)
        : Quiz(no), sushiNo1_(sushiNo1), sushiNo2_(sushiNo2), sushiNo3_(sushiNo3), sushiNo4_(sushiNo4)
    {
    }
    int32_t sushiNo1() const { return sushiNo1_; }
    int32_t sushiNo2() const { return sushiNo2_; }
    int32_t sushiNo3() const { return sushiNo3_; }
    int32_t sushiNo4() const { return sushiNo4_; }

private:
    int32_t sushiNo1_, sushiNo2_, sushiNo3_, sushiNo4_;
};
