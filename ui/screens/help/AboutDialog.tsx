import { useEffect, useState, useSyncExternalStore } from "react";
import { Button, PrimaryButton } from "../../shell/components";
import { stripMnemonic } from "../../shell/commands";
import { DialogFrame } from "../../shell/overlays";
import { APP_NAME } from "../../shell/text";
import { useCore, useSettings } from "../../shell/core";
import { openSourceNotices } from "../../shell/help-links";
import { versionLabel } from "./version-label";
import "./about.css";

/**
 * What the running program is: its version and channel, how and where it
 * runs, and which files and link it was asked to open since it started.
 */
export function AboutDialog({ onClose }: { readonly onClose: () => void }) {
  const core = useCore();
  const { t, services, overlays } = core;
  const settings = useSettings();
  const diagnostics = useSyncExternalStore(core.diagnostics.subscribe, core.diagnostics.getSnapshot);
  const [version, setVersion] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    services.appVersion().then(
      (value) => live && setVersion(value),
      () => live && setVersion(""),
    );
    return () => void (live = false);
  }, [services]);

  const none = t("about.none");
  const facts: readonly [string, React.ReactNode, string?][] = [
    ["about.version", version === null ? "…" : versionLabel(version, t), version ?? undefined],
    ["about.channel", t(settings.updateChannel === "beta" ? "about.channel.beta" : "about.channel.stable")],
    ["about.runtime", t(services.platform.runtime === "desktop" ? "about.runtime.desktop" : "about.runtime.browser")],
    ["about.platform", services.platform.os],
    [
      "about.openedFiles",
      diagnostics.openedFiles.length === 0 ? none : diagnostics.openedFiles.map((path) => <div key={path}>{path}</div>),
    ],
    ["about.lastLink", diagnostics.lastLink ?? none],
  ];
  const checkUpdates = () => {
    onClose();
    overlays.openDialog({ kind: "update" });
  };

  return (
    <DialogFrame
      title={stripMnemonic(t("cmd.about"))}
      size="lg"
      onClose={onClose}
      closeLabel={t("a11y.dialogClose")}
      dismissOnScrim
      footerStart={
        <Button onClick={() => void openSourceNotices(services.shell)}>{stripMnemonic(t("cmd.openSource"))}</Button>
      }
      footer={<PrimaryButton onClick={onClose}>{t("action.close")}</PrimaryButton>}
    >
      <p className="vq-about__wordmark" aria-label={APP_NAME}>
        {APP_NAME}
      </p>
      <dl className="vq-about__facts">
        {facts.map(([key, value, tooltip]) => (
          <div key={key} className="vq-about__fact">
            <dt>{t(key)}</dt>
            <dd title={tooltip} data-fact={key}>
              {value}
            </dd>
          </div>
        ))}
      </dl>
      {services.platform.runtime === "desktop" && services.updater && (
        <Button onClick={checkUpdates}>{stripMnemonic(t("cmd.checkUpdates"))}</Button>
      )}
    </DialogFrame>
  );
}
