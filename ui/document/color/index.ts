export * from "./convert";
export * from "./delta-e";
export * from "./nearest";
export * from "./merge-plan";
export * from "./vision";
export * from "./closeness";
export * from "./neighbours";
export * from "./hsv";
