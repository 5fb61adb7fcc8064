// Seller tools: shop pictures and what writes them.
export * from "./png/index";
export * from "./buyer-mark/index";
export * from "./buyers/index";
export * from "./grid-mark/index";
export * from "./leak/index";
