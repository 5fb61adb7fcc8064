// The remote settings store, built at boot from the service's checked keys,
// the service client's configuration call and the native signature check.
// Start-up waits for the cache read alone, never for the service.
import type { Services } from "../../base/services/types";
import type { AppLog } from "../log";
import {
  checkServiceKeys,
  configFetch,
  RemoteConfigStore,
  type ServiceKeys,
  type VerifySignature,
} from "../remote-config";
import type { ServiceCallClient } from "../service-calls";

const cut = (error: unknown) => (error instanceof Error ? error.message : String(error)).slice(0, 120);

/** The build's key table (checked first) and the native check, shared by every signed document. */
export interface SignedDocuments {
  readonly keys: ServiceKeys;
  readonly verify: VerifySignature;
}

/** The build's key table as the host answers it, unchecked; empty when it cannot be read. */
export type BuiltKeys = Readonly<Record<string, string>>;

export async function builtKeys(services: Services): Promise<BuiltKeys> {
  return services.signatures ? services.signatures.publicKeys().catch(() => ({})) : {};
}

export async function serviceSignatures(services: Services, built: BuiltKeys, log: AppLog): Promise<SignedDocuments> {
  const signatures = services.signatures;
  const checked = await checkServiceKeys(built);
  if (checked.problem) log.error("remoteConfig.badPublicKey", { message: checked.problem.slice(0, 120) });
  // Without the native check (the browser preview) no document verifies: built-in settings, no catalogue.
  const verify: VerifySignature = signatures
    ? (key, message, signature) => signatures.verifyEd25519(key, message, signature)
    : async () => false;
  return { keys: checked.keys, verify };
}

export async function startRemoteConfig(deps: {
  readonly services: Services;
  readonly log: AppLog;
  readonly appVersion: string;
  readonly client: ServiceCallClient;
  readonly signed: SignedDocuments;
}): Promise<RemoteConfigStore> {
  const { services, log } = deps;
  const store = new RemoteConfigStore({
    storage: services.storage,
    appVersion: deps.appVersion,
    fetch: configFetch(deps.client),
    keys: deps.signed.keys,
    verify: deps.signed.verify,
    report: (error) => log.error("remoteConfig.failed", { message: cut(error) }),
  });
  await store.start();
  return store;
}
