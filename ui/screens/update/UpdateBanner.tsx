import { useEffect } from "react";
import { Banner, versionLabel } from "../../shell/banners";
import { useCore } from "../../shell/core";
import { updateControllerFor } from "./controller-for";
import { useRunningVersion, useUpdateState } from "./use-update";

/** The offer of an update, or the failure of the last one, in the window's header. */
export function UpdateBanner() {
  const core = useCore();
  const { t, services, settings, overlays } = core;
  const controller = updateControllerFor(core);
  const state = useUpdateState(controller);
  const running = useRunningVersion(services.appVersion);

  useEffect(() => {
    const stop = controller.start();
    const onFocus = () => controller.onFocus();
    window.addEventListener("focus", onFocus);
    const unsubscribe = settings.subscribe(() => controller.syncChannel());
    return () => {
      stop();
      window.removeEventListener("focus", onFocus);
      unsubscribe();
    };
  }, [controller, settings]);

  if (!controller.showBanner) return null;
  const openDialog = () => overlays.openDialog({ kind: "update" });
  const region = (banner: JSX.Element) => (
    <section className="vq-config-banners" role="region" aria-label={t("update.region")}>
      {banner}
    </section>
  );

  if (state.phase === "failed") {
    const reveal = services.files.reveal;
    const packagePath = state.packagePath;
    return region(
      <Banner
        kind="warning"
        title={t("update.failure.title")}
        body={t(`update.failure.${state.failureCategory ?? "other"}`)}
        onDismiss={state.recovering ? undefined : () => controller.dismiss()}
        dismissLabel={t("banner.dismiss")}
        actions={[
          { label: t("update.failure.details"), variant: "link", onClick: openDialog },
          ...(packagePath !== null && reveal
            ? [
                {
                  label: t("update.failure.showFile"),
                  variant: "secondary" as const,
                  onClick: () => void reveal(packagePath),
                },
              ]
            : []),
          {
            label: t("update.failure.retry"),
            variant: "primary",
            disabled: state.recovering,
            onClick: () => void controller.retry(),
          },
        ]}
      />,
    );
  }
  if (!state.update) return null;
  const busy = state.phase === "downloading" || state.phase === "installing";
  const version = versionLabel(state.update.version, t);
  return region(
    <Banner
      kind="info"
      title={
        running === null
          ? t("update.banner.titleNoCurrent", { version })
          : t("update.banner.title", { version, current: versionLabel(running, t) })
      }
      body={t(busy ? "update.banner.working" : "update.banner.body")}
      onDismiss={busy ? undefined : () => controller.dismiss()}
      dismissLabel={t("banner.dismiss")}
      actions={[
        { label: t("update.banner.whatChanged"), variant: "link", disabled: busy, onClick: openDialog },
        {
          label: t("update.banner.install"),
          variant: "primary",
          icon: "download",
          disabled: busy,
          onClick: () => void controller.install(),
        },
      ]}
    />,
  );
}
