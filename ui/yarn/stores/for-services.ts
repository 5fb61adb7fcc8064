// The yarn stores of a `services` object: one stash store, one price store,
// made and loaded on first use, and the bundle the materials panel and
// print are handed.
import {
  PRICES_FILE,
  STASH_FILE,
  defaultCurrency as defaultCurrencyOf,
  mergeTypicalYardage,
  readStashSettings,
  type StashSettings,
  type YardageTable,
} from "../index";
import { PersonFile, type PersonFileStorage, type StoreLog } from "./person-file";
import { PriceStore } from "./price-store";
import { StashStore } from "./stash-store";

/** What the yarn stores need of `services`: its storage, or none (stores that keep their changes in memory). */
export interface YarnStoreServices {
  readonly storage: PersonFileStorage | null;
}

const stashStores = new WeakMap<YarnStoreServices, StashStore>();
const priceStores = new WeakMap<YarnStoreServices, PriceStore>();

const fileOf = (services: YarnStoreServices, name: string, log?: StoreLog) =>
  services.storage ? new PersonFile(services.storage, name, { log }) : null;

/** The stash store of the services, made and loaded on the first request; the log of that request is the store's. */
export function stashStoreFor(services: YarnStoreServices, log?: StoreLog): StashStore {
  let store = stashStores.get(services);
  if (!store) {
    store = new StashStore({ file: fileOf(services, STASH_FILE, log), log });
    stashStores.set(services, store);
    void store.load();
  }
  return store;
}

/** The price store of the services, made and loaded on the first request. */
export function priceStoreFor(
  services: YarnStoreServices,
  log?: StoreLog,
  defaultCurrency: () => string | null = () => defaultCurrencyOf(),
): PriceStore {
  let store = priceStores.get(services);
  if (!store) {
    store = new PriceStore({ file: fileOf(services, PRICES_FILE, log), log, defaultCurrency });
    priceStores.set(services, store);
    void store.load();
  }
  return store;
}

/** The materials panel's and print's yarn stores and settings. */
export interface MaterialsServices {
  /** Made and loaded when first asked for. */
  readonly stash: StashStore;
  readonly prices: PriceStore;
  /** The remote `stash` group's settings as they are now. */
  stashSettings(): StashSettings;
  /** The typical yards per cell with the remote `yarnTypical` override as it is now. */
  typicalYardage(): YardageTable;
}

export interface MaterialsContext {
  /** The application log. */
  readonly log: StoreLog;
  /** The remote settings groups as they are now. */
  readonly flags: () => { readonly stash?: unknown; readonly yarnTypical?: unknown };
}

const bundles = new WeakMap<YarnStoreServices, MaterialsServices>();

/** One bundle per `services` object; its stores are made on first use, so making it reads no file. */
export function materialsServicesFor(services: YarnStoreServices, { log, flags }: MaterialsContext): MaterialsServices {
  let bundle = bundles.get(services);
  if (!bundle) {
    let typical: { readonly override: unknown; readonly table: YardageTable } | null = null;
    bundle = {
      get stash() {
        return stashStoreFor(services, log);
      },
      get prices() {
        return priceStoreFor(services, log);
      },
      stashSettings: () => readStashSettings(flags().stash),
      typicalYardage: () => {
        const override = flags().yarnTypical;
        if (typical === null || typical.override !== override)
          typical = { override, table: mergeTypicalYardage(override) };
        return typical.table;
      },
    };
    bundles.set(services, bundle);
  }
  return bundle;
}
