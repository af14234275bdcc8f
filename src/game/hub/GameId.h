#pragma once
// This game's package id: its own store page, and the one game its promotion banners never offer.
// Every use reads it here.
inline constexpr const char* kGameId = "com.Zandolo.Emberlift";
