// A delayed call and a message by names the checker can resolve, and one by a bare string.
void Menu::Open() {
    Invoke(GW_METHOD(Menu, Close), 1.0f);
    gameObject().SendMessage(GW_MESSAGE(Opened));
    Invoke("Close", 2.0f);
}
