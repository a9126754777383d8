#pragma once
// The track views of the map screen together: the GPS bar, the small track map, the elevation profile
// and the read-out above the bar (Memo10). Moving the pointer along the bar shows the time, distance
// and GPS elevation of the point under it and marks that point on the small map and the profile;
// leaving the bar hides them; pressing it reports the point.
#include <QObject>
#include <QStringList>
#include <QVector>

#include "gps/GpsTrack.h"

class QLabel;
class QWidget;

namespace tnb {

class GpsBarView;
class TrackMapView;
class TrackProfileView;

class TrackDisplay : public QObject {
  Q_OBJECT
 public:
  // Makes the views as children of the map screen, all hidden; the screen's layout places them.
  explicit TrackDisplay(QWidget* screen);

  // Draws the bar, the small map and the profile of the track (kept by the caller while shown);
  // linkedPoints: the track points of the linked photos.
  void ShowTrack(const GpsTrack* track, const QVector<int>& linkedPoints);
  // The cumulative distance text of each point (index 0 = point 1), as the map page gives them.
  void SetDistanceTexts(const QStringList& distanceTexts) { distanceTexts_ = distanceTexts; }
  // The bar's photo dots follow the linked photos.
  void SetLinkedPoints(const QVector<int>& linkedPoints);
  // Marks track point k on the bar (the shown linked photo's point); 0 hides the mark.
  void MarkPoint(int k);
  // No track any more: the bar is drawn empty, the small views and the read-out are hidden.
  void Clear();

  // The pointer over the bar at x (bar coordinates), and leaving it.
  void PointerAt(int x);
  void HidePointerViews();

  GpsBarView* bar() const { return bar_; }
  TrackMapView* trackMap() const { return map_; }
  TrackProfileView* profile() const { return profile_; }
  QLabel* readout() const { return readout_; }

 signals:
  // The bar was pressed on track point k (1..count).
  void pointPressed(int k);

 private:
  void Press(int x);

  GpsBarView* bar_;
  TrackMapView* map_;
  TrackProfileView* profile_;
  QLabel* readout_;  // Memo10
  const GpsTrack* track_ = nullptr;
  QStringList distanceTexts_;
  QVector<int> linkedPoints_;
};

}  // namespace tnb
