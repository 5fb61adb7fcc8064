export { ExternalStore, type StoreListener } from "./external-store";
export { ListenerList } from "./listener-list";
export { WriteChain } from "./write-chain";
