#pragma once

class AdManager;
class Main;

// Gives the advert façade the factories of the own full-screen advert (with the façade's
// background opacity and the frame's second look) and of the own-app wall (with its pictures).
void installJishaScreens(AdManager& ads, Main& main);
