export { AccountStore } from "./store";
export type { AccountProfile, AccountSnapshot, AccountStep } from "./store";
