<?xml version="1.0" encoding="UTF-8"?>
<HistoryChart Name="Demo" Version="1" Locale="en">
	<PaperSetting PaperSize="A4" Orientation="Portrait" MarginTop="10" MarginBottom="11" MarginLeft="12" MarginRight="13" HeaderHeight="30.250" FooterHeight="15"/>
	<Header FontFamily="DejaVu Sans" FontSize="9pt" HorizontalAlignment="" VerticalAlignment="">
		<Label Content="Chart No." FontSize="10pt" FontStyle="Bold|Italic" FontColor="#ff0000" ItemType="0" Left="10" Top="5.500" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label ItemType="0" Left="0" Top="0" Width="0" Height="0" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
	</Header>
	<Footer FontFamily="" FontSize="" HorizontalAlignment="Left" VerticalAlignment="">
		<Line LineStyle="1" Stroke="#000000" StrokeOpacity="1" StrokeThickness="0.500" X1="0" Y1="0" X2="186" Y2="0"/>
	</Footer>
	<PageContent FontFamily="DejaVu Sans" FontSize="9pt" HorizontalAlignment="" VerticalAlignment="">
		<Label Content="Questionnaire" FontSize="10pt" FontStyle="Bold|Italic" FontColor="#ff0000" ItemType="0" Left="10" Top="5.500" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<FreeDraw LineStyle="1" Stroke="#0000ff" StrokeOpacity="1" StrokeThickness="1">
			<Points>1,1  2,2.500</Points>
		</FreeDraw>
		<TextBox Name="sign" Content="" Left="0" Top="0" Width="0" Height="0"/>
		<Block Name="Allergies" IsVisible="true" Left="5" Top="20.500">
			<Label Content="Any allergies?" FontSize="10pt" FontStyle="Bold|Italic" FontColor="#ff0000" ItemType="0" Left="10" Top="5.500" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
			<Lines LineStyle="1" Stroke="#000000" StrokeOpacity="1" StrokeThickness="0.300">
				<Points>0,0 10,0</Points>
				<Points>0,5 10,5</Points>
			</Lines>
			<CheckBox Content="Penicillin" IsChecked="false" Left="1" Top="0" Width="0" Height="0"/>
			<Button Content="+" Left="0" Top="0" Width="0" Height="0"/>
			<RadioButton GroupName="allergy" Content="Yes" IsChecked="true" Left="0" Top="0" Width="20" Height="0"/>
			<ComboBox Name="since" Content="Always" Left="0" Top="0" Width="0" Height="0">
				<ComboBoxItem Content="Always"/>
				<ComboBoxItem Content="Recently"/>
			</ComboBox>
			<TextBox Name="other" Content="Dust &amp; &lt;pollen&gt;" Left="0" Top="0" Width="0" Height="0"/>
			<Image Source=":/images/tooth.png" Left="0" Top="0" Width="0" Height="0" Fill="#ffffff" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		</Block>
		<PageBreak/>
		<Label Content="Page two" FontSize="10pt" FontStyle="Bold|Italic" FontColor="#ff0000" ItemType="30" Left="10" Top="5.500" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
	</PageContent>
</HistoryChart>
