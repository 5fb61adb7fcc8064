// Sharing: the pieces that put a shared chart's link in front of the user.
export * from "./qr/index";
