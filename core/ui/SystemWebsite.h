#pragma once

namespace sd::ui {

// Opens the product's web page ("系统网站") in the default browser: the
// address kept in the settings value "Website". Without an address, or when
// no browser takes it, says "没有设置系统网站地址!".
void openSystemWebsite();

}  // namespace sd::ui
