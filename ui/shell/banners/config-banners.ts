import type { Translate } from "../text";
import type { BannerKind } from "./Banner";
import { isVersionBelow, versionLabel } from "./version";

/** An announcement of the remote settings whose time window holds now. */
export interface RemoteMessage {
  readonly id: string;
  readonly severity: "info" | "warning";
  readonly title: string;
  readonly body: string;
  readonly link?: { readonly label: string; readonly path: string } | null;
}

/** What the configuration banners read of the remote settings client. */
export interface RemoteBannerSource {
  readonly config: {
    readonly flags: {
      readonly maintenance?: { readonly active: boolean; readonly message: string };
      readonly minimumVersion?: string | null;
    };
  };
  messages(now: number): readonly RemoteMessage[];
  subscribe(listener: () => void): () => void;
}

export interface ConfigBanner {
  /** Its dismissal key: "minVersion", "maintenance" or "msg:" + id. */
  readonly key: string;
  readonly kind: BannerKind;
  readonly title?: string;
  readonly body?: string;
  readonly action?: {
    readonly label: string;
    readonly icon: string;
    readonly target: { readonly command: string } | { readonly url: string };
  };
}

/** The banners that apply now, in order: version too old, service notice, then each message. */
export function configBanners(
  source: Pick<RemoteBannerSource, "config" | "messages">,
  options: {
    readonly t: Translate;
    readonly appVersion: string;
    readonly serviceDomain: string;
    readonly now: number;
    readonly dismissed: ReadonlySet<string>;
  },
): ConfigBanner[] {
  const { t, dismissed } = options;
  const { flags } = source.config;
  const out: ConfigBanner[] = [];
  const minimum = flags.minimumVersion;
  if (minimum && options.appVersion && isVersionBelow(options.appVersion, minimum) && !dismissed.has("minVersion")) {
    out.push({
      key: "minVersion",
      kind: "warning",
      title: t("shell.minVersion.title", { version: versionLabel(minimum, t) }),
      body: t("shell.minVersion.body"),
      action: {
        label: t("shell.error.newerCraft.update"),
        icon: "refresh-cw",
        target: { command: "help.checkUpdates" },
      },
    });
  }
  const maintenance = flags.maintenance;
  if (maintenance?.active && maintenance.message.trim() !== "" && !dismissed.has("maintenance")) {
    out.push({ key: "maintenance", kind: "info", title: t("shell.maintenance.title"), body: maintenance.message });
  }
  for (const message of source.messages(options.now)) {
    const key = `msg:${message.id}`;
    if (dismissed.has(key)) continue;
    out.push({
      key,
      kind: message.severity === "warning" ? "warning" : "info",
      title: message.title,
      body: message.body,
      ...(message.link && isSitePath(message.link.path)
        ? {
            action: {
              label: message.link.label,
              icon: "external-link",
              target: { url: `https://${options.serviceDomain}${message.link.path}` },
            },
          }
        : {}),
    });
  }
  return out;
}

/**
 * A path on the service's own site. Anything else ("@host", "//host",
 * "evil.example") would turn the address into one on another host, so such
 * a link is not offered.
 */
export const isSitePath = (path: string): boolean =>
  path.startsWith("/") && !path.startsWith("//") && !/[\\\s]/.test(path);
