#include "platform/Stage.h"

int main(int, char**)
{
    rt::Stage stage;
    stage.runFrame();
    return 0;
}
