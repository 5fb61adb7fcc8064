// The service origin, a setting of the build: the host of the help center,
// the remote settings and the namespace of the buyer mark's metadata.

/**
 * The origin's host. Its default is the native program's
 * (MARROWLACE_SERVICE_ORIGIN), whose opener refuses addresses of any other
 * origin: with two defaults apart, no help link would open.
 */
// Scripts run outside the bundler (benchmarks, fixtures) have no build settings: they get the default.
const env = import.meta.env as ImportMetaEnv | undefined;
export const SERVICE_ORIGIN: string = (env?.VITE_SERVICE_ORIGIN as string | undefined) || "marrowlace.orlendale.com";

/** The maker's support address, where saved and copied reports are e-mailed. */
export const SUPPORT_EMAIL: string =
  (env?.VITE_SUPPORT_EMAIL as string | undefined) || "support@marrowlace.orlendale.com";
