// Seller tools: shop pictures and what writes them.
export * from "./png/index";
export * from "./buyer-mark/index";
export * from "./buyers/index";
