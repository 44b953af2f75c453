#pragma once
// placeholder, replaced by the session records
