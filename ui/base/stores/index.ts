export { ExternalStore, type StoreListener } from "./external-store";
export { WriteChain } from "./write-chain";
