// The remote settings store, built at boot from the build's key table (checked
// first), the service client's configuration call and the native signature
// check. Start-up waits for the cache read alone, never for the service.
import type { Services } from "../../base/services/types";
import type { AppLog } from "../log";
import { checkServiceKeys, configFetch, RemoteConfigStore, type VerifySignature } from "../remote-config";
import type { ServiceCallClient } from "../service-calls";

const cut = (error: unknown) => (error instanceof Error ? error.message : String(error)).slice(0, 120);

export async function startRemoteConfig(deps: {
  readonly services: Services;
  readonly log: AppLog;
  readonly appVersion: string;
  readonly client: ServiceCallClient;
}): Promise<RemoteConfigStore> {
  const { services, log } = deps;
  const signatures = services.signatures;
  const built = signatures ? await signatures.publicKeys().catch(() => ({})) : {};
  const checked = await checkServiceKeys(built);
  if (checked.problem) log.error("remoteConfig.badPublicKey", { message: checked.problem.slice(0, 120) });
  // Without the native check (the browser preview) no document verifies: the built-in settings apply.
  const verify: VerifySignature = signatures
    ? (key, message, signature) => signatures.verifyEd25519(key, message, signature)
    : async () => false;
  const store = new RemoteConfigStore({
    storage: services.storage,
    appVersion: deps.appVersion,
    fetch: configFetch(deps.client),
    keys: checked.keys,
    verify,
    report: (error) => log.error("remoteConfig.failed", { message: cut(error) }),
  });
  await store.start();
  return store;
}
