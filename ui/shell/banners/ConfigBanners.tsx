import { useEffect, useReducer } from "react";
import { useCore } from "../core";
import { runFromMenu } from "../menus";
import { Banner } from "./Banner";
import { configBanners, type RemoteBannerSource } from "./config-banners";

/** Dismissed announcements: kept until the program ends, so a restart shows them again. */
const dismissedThisRun = new Set<string>();

export interface ConfigBannersProps {
  /** The remote settings client (`core.remoteConfig`). */
  readonly remote: RemoteBannerSource;
  readonly appVersion: string;
  /** The maker's web service host, without scheme or path. */
  readonly serviceDomain: string;
}

/** What the remote settings announce to every user: version too old, a service notice, messages. */
export function ConfigBanners({ remote, appVersion, serviceDomain }: ConfigBannersProps) {
  const core = useCore();
  const { t } = core;
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  // Redrawn on every change the client reports (and for the time window of messages, on every draw).
  useEffect(() => remote.subscribe(redraw), [remote]);
  const banners = configBanners(remote, { t, appVersion, serviceDomain, now: Date.now(), dismissed: dismissedThisRun });
  if (banners.length === 0) return null;
  return (
    <section className="vq-banner-stack" aria-label={t("shell.configBanners")}>
      {banners.map((banner) => {
        const target = banner.action?.target;
        return (
          <Banner
            key={banner.key}
            kind={banner.kind}
            title={banner.title}
            body={banner.body}
            actions={
              banner.action && target
                ? [
                    {
                      label: banner.action.label,
                      icon: banner.action.icon,
                      onClick: () =>
                        "command" in target
                          ? runFromMenu(core, target.command)
                          : void core.services.shell.openUrl(target.url).catch(() => undefined),
                    },
                  ]
                : []
            }
            onDismiss={() => {
              dismissedThisRun.add(banner.key);
              redraw();
            }}
            dismissLabel={t("banner.dismiss")}
            moreLabels={{ more: t("banner.more"), less: t("banner.less") }}
          />
        );
      })}
    </section>
  );
}
