import { type MenuApi, useCore, useDocuments } from "../core";
import { OverlayLayer, type DialogTable } from "../overlays";
import { ContextMenuHost, MenuBar } from "../menus";
import { CommandPalette } from "../palette";
import { TabBar } from "../tabs";
import { ConfigBanners } from "../banners";
import { SERVICE_ORIGIN } from "../help-links";
import { ChartTabView } from "./ChartTabView";
import { CanvasFocusKeeper } from "./CanvasFocusKeeper";
import { StartTabView } from "./StartTabView";
import type { ScreenViews } from "./screen-views";

/**
 * The chrome around the charts and the views area: one view per tab in tab
 * order, then the overlay layer. Chart views and the start view stay
 * mounted while their tab lives (hidden when inactive). The header holds
 * the in-window menu bar (which registers itself in `menuApi`) and the tab
 * strip, then the update banner and the remote settings' announcements
 * (`appVersion` is the running program's, for the minimum-version one). `dialogs` is the overlay layer's table of dialogs and `views`
 * the screens drawn in the chrome and the tabs (both boot's).
 */
export function AppChrome({
  menuApi,
  dialogs,
  views,
  appVersion,
}: {
  readonly menuApi: MenuApi;
  readonly appVersion: string;
  readonly dialogs: DialogTable;
  readonly views: ScreenViews;
}) {
  const { UpdateBanner, PdfTabView } = views;
  const core = useCore();
  const { tabs, activeId } = useDocuments();
  return (
    <>
      <header className="vq-chrome">
        <MenuBar core={core} apiRef={menuApi} />
        <TabBar showMenuFallback={false} />
        <UpdateBanner />
        <ConfigBanners remote={core.remoteConfig} appVersion={appVersion} serviceDomain={SERVICE_ORIGIN} />
      </header>
      <main className="vq-views">
        {tabs.map((tab) => {
          const active = tab.id === activeId;
          if (tab.kind === "chart")
            return (
              <ChartTabView
                key={tab.id}
                tab={tab}
                active={active}
                StatusItems={views.ChartStatusItems}
                PiecePanel={views.PiecePanel}
                FinishedPreview={views.FinishedPreview}
                FinishedPreviewToggle={views.FinishedPreviewToggle}
                editorShare={views.editorShare}
              />
            );
          if (tab.kind === "start")
            return <StartTabView key={tab.id} tab={tab} active={active} Screen={views.StartScreen} />;
          return <PdfTabView key={tab.id} tab={tab} active={active} />;
        })}
      </main>
      <OverlayLayer
        store={core.overlays}
        t={core.t}
        dialogs={dialogs}
        palette={() => <CommandPalette />}
        contextMenu={<ContextMenuHost core={core} />}
        onMissingDialog={(kind) => core.log.warn("dialog.missing", { kind })}
      />
      <CanvasFocusKeeper />
    </>
  );
}
