// A delayed call and a message by names the checker can resolve, and one by a bare string.
void Menu::Open() {
    CallLater(GW_METHOD(Menu, Close), 1.0f);
    sceneObject().SendByName(GW_MESSAGE(Opened));
    CallLater("Close", 2.0f);
}
