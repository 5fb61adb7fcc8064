// Seller tools: buyer copies, the leak check, the brand kit and shop pictures.
export * from "./png/index";
export * from "./buyer-mark/index";
export * from "./buyers/index";
export * from "./grid-mark/index";
export * from "./leak/index";
export * from "./brand/index";
export * from "./shop/index";
