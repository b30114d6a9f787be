/*
 * Follows a ticket from its row in the list, through the question whether to use it, to the event
 * that reports it. The list opens the question as a second popup and waits; OK plays an effect,
 * and when that has run, the event for the ticket type goes out and both popups close. The popups
 * leave the counts of held tickets alone, so whoever listens has to spend them. The type, 0 to 2,
 * indexes the rows and the counts alike.
 */
#include "FeatureSupport.h"

#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/HolderPicture.h"
#include "popups/TicketPop.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
struct Tickets : FeatureFixture {
    TicketPop* pop = nullptr;
    std::vector<std::string> reported;

    void SetUp() override
    {
        FeatureFixture::SetUp();
        enter([this](PopTestScene& s) { pop = s.popupManager->regist<TicketPop>(0); });
        // Events go into trail as well as reported, so a test can compare their order with the
        // closing hook and the sounds.
        for (const std::string& type : TicketPop::EVENTS)
            pop->addEventListener(type, [this, type](rt::Event&) {
                reported.push_back(type);
                trail.push_back(type);
            }, *main);
        traceClosing<TicketPop>("hook");
    }
    // Sets the counts by ticket type: 0 rice, 1 rare plate, 2 fill. Call it before openList(),
    // because the list reads the counts as it opens.
    void hold(int rice, int rare, int fill)
    {
        *st().ticketsNum = {rice, rare, fill};
    }
    void openList()
    {
        popups().openPopUp<TicketPop>();
        frame(12);
        ASSERT_EQ(pop->stat, PopUp::STAT_OPENED);
    }
    TicketKakuninPop& kakunin() { return pop->kakuninPop(); }
    // Needs the list open and the row lit, or the question does not open and the check fails. The
    // trail is cleared last, so it begins with what the answer causes.
    void choose(int type)
    {
        tapAndStep(pop->rowButton(type));
        frame(12);
        ASSERT_EQ(kakunin().stat, PopUp::STAT_OPENED);
        trail.clear();
    }
    rt::DisplayObject& ok() { return *kakunin().findPart("_in.ok_btn"); }
    // A button counts as dimmed when it is both darkened to half and closed to the mouse; one with
    // just half of the change is neither dimmed nor lit.
    static bool dimmed(const rt::DisplayObject& b) { return b.colorTransform.redMultiplier == 0.5 && !b.mouseEnabled; }
    static bool lit(const rt::DisplayObject& b) { return b.colorTransform.redMultiplier == 1 && b.mouseEnabled; }
    std::string text(GamePop& p, const std::string& path) { return p.part<rt::TextField>(path).text(); }
    // The lane has 18 slots and -1 marks an empty one. One free slot, here slot 3, is enough for
    // the fill ticket.
    void fullLane(bool full)
    {
        std::vector<int32_t> lane(18, 5);
        if (!full)
            lane[3] = -1;
        statetest::fillLane(st(), lane);
    }
};
} // namespace

TEST_F(Tickets, EachRowShowsItsTicketAndIsDimmedWhileNoneIsHeld)
{
    hold(2, 0, 1);
    fullLane(false);
    openList();
    frame();
    const char* names[] = {"Rice Ticket", "Rare Plate Ticket", "Fill Ticket"};
    const char* counts[] = {"2", "0", "1"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::string row = "_in.list" + std::to_string(i);
        EXPECT_EQ(text(*pop, row + ".name_text"), names[i]);
        EXPECT_EQ(text(*pop, row + ".detail_text"), pro->getTicketDetail(i));
        EXPECT_EQ(text(*pop, row + ".num_text"), counts[i]);
        EXPECT_EQ(i == 1 ? dimmed(pop->rowButton(i)) : lit(pop->rowButton(i)), true);
    }
    tapAndStep(pop->rowButton(1));
    EXPECT_FALSE(kakunin()._isActive()) << "a dimmed row cannot be chosen";
}

TEST_F(Tickets, TheFillRowWaitsForAFreeLaneSlot)
{
    hold(0, 0, 1);
    fullLane(true);
    openList();
    frame();
    EXPECT_TRUE(dimmed(pop->rowButton(2)));
    EXPECT_TRUE(pop->findPart("_in.list2_notice")->visible);
    fullLane(false);
    frame(26);
    EXPECT_TRUE(lit(pop->rowButton(2))) << "within a second";
    EXPECT_FALSE(pop->findPart("_in.list2_notice")->visible);

    // The notice needs both a fill ticket and a full lane. Here the lane is full but no ticket is
    // held, so the row is dimmed without it.
    hold(0, 0, 0);
    fullLane(true);
    pop->_close();
    frame(10);
    openList();
    frame();
    EXPECT_TRUE(dimmed(pop->rowButton(2)));
    EXPECT_FALSE(pop->findPart("_in.list2_notice")->visible) << "no note without a fill ticket";
}

TEST_F(Tickets, ChoosingARowAsksAboutThatTicketAndTheListWaits)
{
    hold(2, 3, 1);
    openList();
    int clicks = sounds.count(SOUND_ID::SYSTEM_BUTTON);
    choose(1);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), clicks + 1);
    EXPECT_EQ(kakunin().ticketType, 1);
    EXPECT_EQ(text(kakunin(), "_in.name_text"), "Rare Plate Ticket");
    EXPECT_EQ(text(kakunin(), "_in.num_text"), "3");
    EXPECT_TRUE(kakunin().findPart("_in.icon")->visible);
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENED);
    // The list takes none of its own buttons while it asks, even a tap that gets past the question.
    kakunin().findPart("dim")->visible = false;
    kakunin().container->visible = false;
    tapAndStep(*pop->findPart("close_btn"));
    tapAndStep(pop->rowButton(0));
    frame(2);
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENED);
    EXPECT_EQ(kakunin().ticketType, 1);
    // Brings the question back so that its own close button can be tapped below.
    kakunin().findPart("dim")->visible = true;
    kakunin().container->visible = true;

    tapAndStep(*kakunin().findPart("close_btn"));
    frame(8);
    EXPECT_EQ(kakunin().stat, PopUp::STAT_CLOSED) << "back to the list";
    EXPECT_TRUE(reported.empty());
    tapAndStep(*pop->findPart("close_btn"));
    EXPECT_EQ(pop->stat, PopUp::STAT_CLOSING);
}

TEST_F(Tickets, ConfirmingPlaysTheUseEffectAndTheListReportsTheTicket)
{
    struct Case {
        int type;
        std::string event;
    } cases[] = {{0, TicketPop::EVENT_SHARI_TICKET}, {1, TicketPop::EVENT_RAREPLATE_TICKET},
                 {2, TicketPop::EVENT_FILL_TICKET}};
    fullLane(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        hold(1, 1, 1);
        openList();
        choose(c.type);
        tapAndStep(ok());
        EXPECT_FALSE(kakunin().findPart("_in.icon")->visible);
        EXPECT_DOUBLE_EQ(ok().alpha, 0.5);
        EXPECT_FALSE(ok().mouseEnabled);
        EXPECT_EQ(kakunin().useEffect().currentFrame(), 2);
        EXPECT_TRUE(kakunin().useEffect().visible);
        EXPECT_EQ(trail, std::vector<std::string>{"se:" + std::to_string(SOUND_ID::SYSTEM_BUTTON)});
        frame(5);
        // The type doubles as the number of tickets used in earlier passes, and the sound count is
        // not reset: for type 2 it is 2 before this effect's sound and 3 after it.
        EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_USE_TICKET), c.type);
        frame();
        EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_USE_TICKET), c.type + 1) << "on the 6th step";
        // 5 + 1 + 18 makes 24 steps, with nothing reported for this ticket yet; the next frame is
        // the 25th.
        frame(18);
        EXPECT_TRUE(reported.size() == static_cast<size_t>(c.type));
        trail.clear();
        frame();
        EXPECT_EQ(trail, (std::vector<std::string>{c.event, "hook"})) << "on the 25th step, then the list closes";
        EXPECT_EQ(kakunin().stat, PopUp::STAT_CLOSING);
        EXPECT_EQ(*st().ticketsNum, (std::vector<int32_t>{1, 1, 1})) << "the scene spends the ticket";
        frame(10);
        EXPECT_EQ(pop->stat, PopUp::STAT_CLOSED);
        EXPECT_EQ(kakunin().stat, PopUp::STAT_CLOSED) << "its closing runs out with the list's";
    }
}

TEST_F(Tickets, OnceOkWasPressedNothingElseIsTaken)
{
    hold(1, 0, 0);
    openList();
    choose(0);
    tapAndStep(ok());
    // Pressing OK switched its mouse input off. Switching it back on lets a second tap through, so
    // the popup itself has to refuse it.
    ok().mouseEnabled = true;
    tapAndStep(ok());
    tapAndStep(*kakunin().findPart("close_btn"));
    frame(30);
    EXPECT_EQ(reported, std::vector<std::string>{TicketPop::EVENT_SHARI_TICKET});
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_USE_TICKET), 1);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 2) << "the row and OK";
}

TEST_F(Tickets, CountsAreReadAtOpening)
{
    hold(2, 0, 0);
    openList();
    (*st().ticketsNum)[0] = 5;
    frame(30);
    EXPECT_EQ(text(*pop, "_in.list0.num_text"), "2");
    pop->_close();
    frame(10);
    openList();
    EXPECT_EQ(text(*pop, "_in.list0.num_text"), "5");
}

TEST_F(Tickets, TheFillConfirmationWaitsForAFreeLaneSlotToo)
{
    hold(0, 0, 2);
    fullLane(false);
    openList();
    choose(2);
    EXPECT_TRUE(lit(ok()));
    // The lane fills up after the question has opened, so OK has to follow the lane by itself and
    // cannot rely on the row having been lit.
    fullLane(true);
    frame(26);
    EXPECT_TRUE(dimmed(ok()));
    EXPECT_TRUE(kakunin().findPart("_in.notice")->visible);
    tapAndStep(ok());
    EXPECT_FALSE(kakunin().usedFlg());
    fullLane(false);
    frame(26);
    EXPECT_TRUE(lit(ok()));
    EXPECT_FALSE(kakunin().findPart("_in.notice")->visible);
}
