#pragma once
// The server's two tables of the treatment simulation: control points with
// the landmarks they move, and the soft-tissue ratios per race, skeletal class
// and control point. One representation: the request classes' reply records.

#include "zezedor/svtostocontrolpointinfo.h"
#include "zezedor/svtostosettinginfo.h"

using SVtoStoAffectedLandmark = kpquellarclient::zezedor::SAffectedLandmarkInfo;
using SVtoStoControlPoint = kpquellarclient::zezedor::SVTOSTOControlPointInfo;
using SVtoStoSoftTissueMovement = kpquellarclient::zezedor::SSoftTissueMovementInfo;
using SVtoStoSetting = kpquellarclient::zezedor::SVTOSTOSettingInfo;

// The same records under the names the simulation tabs use.
using SVTOSTOControlPoint = SVtoStoControlPoint;
using SAffectedLandmark = SVtoStoAffectedLandmark;
using SVTOSTOSetting = SVtoStoSetting;
using SSoftTissueMovement = SVtoStoSoftTissueMovement;
