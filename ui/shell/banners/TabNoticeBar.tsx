import type { Tab } from "../../app/manager";
import { type AppCore, useCore } from "../core";
import { runFromMenu } from "../menus";
import { Banner } from "./Banner";
import { noticeBanner, recoveryFailedBanner, type NoticeAction, type NoticeBanner } from "./notice-banner";

/** The notices at the top of a chart or start tab's view: a failed recovery copy, then the tab's own notice. */
export function TabNoticeBar({ tab }: { readonly tab: Tab }) {
  const core = useCore();
  const { t } = core;
  const banners: NoticeBanner[] = [];
  if (tab.kind === "chart" && tab.recoveryFailed) banners.push(recoveryFailedBanner(t, tab.lastRecoveryAt));
  if (tab.notice) {
    banners.push(
      noticeBanner(tab.notice, {
        t,
        os: core.platform,
        name: tab.kind === "start" ? "" : tab.name,
        path: tab.kind === "start" ? null : tab.path,
        trackingLocked: tab.kind === "chart" && tab.trackingLocked,
        hasUpdater: core.services.updater !== null,
      }),
    );
  }
  if (banners.length === 0) return null;
  const dismiss = () => core.documents.setNotice(tab.id, null);
  return (
    <div className="vq-banner-stack" data-notice-bar="">
      {banners.map((banner, index) => (
        <Banner
          key={index}
          kind={banner.kind}
          alert={banner.alert}
          title={banner.title}
          body={banner.body}
          actions={banner.buttons.map((b) => ({
            label: b.label,
            icon: b.icon,
            disabled: b.disabled,
            onClick: () => void perform(core, tab, b.action),
          }))}
          onDismiss={banner.dismissable ? dismiss : undefined}
          dismissLabel={t("banner.dismiss")}
          moreLabels={{ more: t("banner.more"), less: t("banner.less") }}
        />
      ))}
    </div>
  );
}

/**
 * Moves the keyboard focus to the first action of a tab's notice bar (the
 * status bar's "Fix"), else its first button; false when it has none.
 */
export function focusNoticeBar(tabId: string): boolean {
  const bar = document.getElementById(`view-${tabId}`)?.querySelector("[data-notice-bar]");
  const button =
    bar?.querySelector<HTMLButtonElement>(".vq-banner__actions button:not(:disabled)") ??
    bar?.querySelector<HTMLButtonElement>("button:not(:disabled)");
  button?.focus();
  return Boolean(button);
}

async function perform(core: AppCore, tab: Tab, action: NoticeAction): Promise<void> {
  const { documents, overlays, t } = core;
  switch (action.type) {
    case "chooseFolder": {
      const folder = await documents.chooseChartsFolder();
      if (folder !== null) overlays.showToast({ message: t("folder.chosen", { folder }), kind: "success" });
      else if (documents.chartsFolderProblem) overlays.announce(t("folder.stillBlocked"));
      return;
    }
    case "dismiss":
      return documents.setNotice(tab.id, null);
    case "checkUpdates":
      return runFromMenu(core, "help.checkUpdates");
    case "updateDialog":
      return overlays.openDialog({ kind: "update" });
    case "pickFile":
      return void (await documents.openWithPicker(tab.id));
    case "removeRecent":
      core.recents.remove(action.path);
      await core.services.files.forgetAccess([action.path]).catch(() => undefined);
      return documents.setNotice(tab.id, null);
    case "reportProblem":
      return overlays.openDialog({ kind: "report" });
    case "openBackup":
      return void (await documents.openBackup(action.backup, tab.id));
    case "retrySave":
      return void (await documents.saveChart(tab.id, { force: true }));
    case "saveNow":
      return void (await documents.saveNow(tab.id));
    case "saveAs":
      return void (await documents.saveAs(tab.id));
    case "resolve":
      return void (await documents.resolveConflict(tab.id, action.choice));
  }
}
